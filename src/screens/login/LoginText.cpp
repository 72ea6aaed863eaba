/*
 * Picks the text a failed auth call shows and prepares typed addresses for use and for logging.
 */
#include "screens/login/LoginText.h"

#include "content/TableText.h"

namespace login {

std::string ServiceErrorMessage(const std::vector<services::ServiceError>& errors) {
    // The first error with a service message wins: a time-out followed by a refusal gives the text
    // of the refusal.
    for (const services::ServiceError& error : errors) {
        if (error.code == services::kErrUnavailable || error.code == services::kErrTimeout ||
            error.code == "cancelled")
            continue;
        return error.message;
    }
    return std::string();
}

std::string FailureLine(const std::vector<services::ServiceError>& errors, std::string_view fallback) {
    std::string message = ServiceErrorMessage(errors);
    return message.empty() ? std::string(fallback) : message;
}

std::string MaskEmail(std::string_view email) {
    const std::string trimmed = Trim(email);
    const std::size_t at = trimmed.find('@');
    if (at == std::string::npos || at == 0)
        return "***";
    return trimmed.substr(0, 1) + "***" + trimmed.substr(at);
}

std::string Trim(std::string_view text) {
    return std::string(TableText::Trim(text));
}

}  // namespace login
