#pragma once
// Small text rules of the sign-in screens: the message a failed auth call shows, the masked form of
// an address for log lines, and the trimming of a typed address.

#include <string>
#include <string_view>
#include <vector>

#include "services/ServiceResult.h"

namespace login {

// The message of the first error that the auth service itself gave. Errors the client made up
// (no server answered, a time-out, a cancellation) carry no service message: "" then.
std::string ServiceErrorMessage(const std::vector<services::ServiceError>& errors);

// What a panel shows for a failed call: the service's message, or `fallback` when the service said
// nothing (the connection failed), so a failure never leaves an empty line behind.
std::string FailureLine(const std::vector<services::ServiceError>& errors, std::string_view fallback);

// "a***@example.com": log lines never carry a whole address.
std::string MaskEmail(std::string_view email);

// The text without white space at both ends, by the same rule as the tables (Unicode spaces too, so
// a pasted address with a no-break space still signs in).
std::string Trim(std::string_view text);

// The e-mail panels' line for a press with an empty address or password.
inline constexpr std::string_view EMPTY_FIELDS = "Email or Password is empty";

// Shown when a call failed without a word from the service (the server could not be reached).
inline constexpr std::string_view NO_SERVICE_MESSAGE = "Could not reach the server. Please try again.";

}  // namespace login
