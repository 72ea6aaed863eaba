/*
 * Answers the requests under /auth/ and /idp/: accounts, sessions, password checks, provider
 * tokens and the mails with one-time links. Handle picks the route, finds the caller's session
 * from the bearer token and passes both to one method per route, which works on the tables behind
 * ctx_.store. Password hashing runs through Unlocked, which may give up the caller's lock
 * meanwhile, so anything read before a hash can be stale after it and is read again where it
 * decides. Session tokens and action codes are stored only as SHA-256 hashes; their plain form
 * leaves once, in the answer or the mail. The identity page signs tokens with the same key that
 * VerifyIdToken checks them with.
 */
#include "server/Auth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "server/Crypto.h"
#include "server/Frame.h"
#include "server/Protocol.h"

namespace mirelo {

namespace p = mirelo::protocol;
using nlohmann::json;

namespace {

// Auth bodies are flat objects of a few texts.
constexpr int kAuthBodyNesting = 4;
// Bounds what ParseBounded accepts for a body, together with the nesting limit above.
constexpr std::size_t kAuthBodyValues = 64;

// Changes ASCII letters only and ignores the locale, so the same address gives the same key on
// every host; bytes of multi-byte characters stay as they are. Every e-mail lookup relies on both
// sides having gone through this.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Counts the bytes that do not continue a UTF-8 character, so a password's length is measured in
// characters: "é" is the bytes C3 A9 and counts as 1. Broken UTF-8 is not detected.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Leaves *out untouched when the field is absent or not a text, so an optional field keeps its
// empty start value.
bool GetText(const json& body, const char* key, std::string* out) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return false;
    *out = it->get<std::string>();
    return true;
}

// A redirect the identity page may hand a token to: http on loopback, the port in digits, then nothing
// or a path. "http://127.0.0.1:80@host/" names another host (the part before '@' is user info), and a
// backslash or a control character would let a browser or the Location header read it differently.
bool IsLoopbackRedirect(std::string_view uri) {
    static constexpr std::string_view kPrefixes[] = {"http://127.0.0.1:", "http://localhost:"};
    for (std::string_view prefix : kPrefixes) {
        if (uri.substr(0, prefix.size()) != prefix)
            continue;
        std::size_t i = prefix.size();
        std::size_t digits = 0;
        // Stops after five digits: with a sixth, the next character is not '/' and the check below
        // refuses the address.
        while (i < uri.size() && uri[i] >= '0' && uri[i] <= '9' && digits < 5) {
            ++i;
            ++digits;
        }
        if (digits == 0 || (i < uri.size() && uri[i] != '/'))
            return false;
        // '#' is refused as well because IdpPage appends its own "#id_token=" to the address.
        for (unsigned char c : uri.substr(i))
            if (c < 0x20 || c == 0x7F || c == '\\' || c == '#')
                return false;
        return true;
    }
    return false;
}

bool IsProvider(std::string_view p) {
    return p == "google" || p == "apple" || p == "facebook";
}

HttpResult Missing(const char* field) {
    return ErrorResult(p::kErrInvalidArgument, std::string("missing or non-text field \"") + field + "\"");
}

// The e-mail (lower-cased) and password of a new password credential, for a sign-up and a link
// alike; the refusal to answer with, or nothing when both are acceptable.
std::optional<HttpResult> ReadNewCredential(const json& body, std::string* email, std::string* password) {
    // Both fields are checked for presence before either is judged, and the address is lower-cased
    // before any caller looks it up or stores it.
    if (!GetText(body, "email", email))
        return Missing("email");
    if (!GetText(body, "password", password))
        return Missing("password");
    *email = Lower(*email);
    if (!IsValidEmail(*email))
        return ErrorResult(p::kErrInvalidEmail, "The email address is badly formatted.");
    if (CodePoints(*password) < static_cast<std::size_t>(p::kMinPasswordLength))
        return ErrorResult(p::kErrWeakPassword, "Password should be at least 6 characters.");
    return std::nullopt;
}

}  // namespace

std::string MaskEmail(std::string_view email) {
    std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0)
        return "***";
    return std::string(email.substr(0, 1)) + "***" + std::string(email.substr(at));
}

bool IsValidEmail(std::string_view email) {
    if (email.size() < 3 || email.size() > 254)
        return false;
    std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= email.size())
        return false;
    if (email.find('@', at + 1) != std::string_view::npos)
        return false;
    std::string_view domain = email.substr(at + 1);
    std::size_t dot = domain.find('.');
    if (dot == std::string_view::npos || dot == 0 || domain.back() == '.')
        return false;
    // The address is written into the "To: <...>" line of a mail, so line breaks, angle brackets
    // and commas must not get through: they could end the line or add a recipient.
    for (unsigned char c : email)
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '\\' || c == ',')
            return false;
    return true;
}

Auth::Auth(Context context) : ctx_(std::move(context)) {}

// Nothing comes back when hashing fails; callers must then stop before they store anything.
std::optional<std::string> Auth::Hash(std::string_view password) {
    std::optional<std::string> out;
    Unlocked([&] { out = crypto::HashPassword(password, ctx_.cost); });
    return out;
}

bool Auth::Verify(const std::string& hash, std::string_view password) {
    bool ok = false;
    Unlocked([&] { ok = crypto::VerifyPassword(hash, password); });
    return ok;
}

// Runs work through the owner's hook when there is one, else directly. The work has to be finished
// when the hook returns, since Hash and Verify read their result right after it. Callers must not
// rely on rows they read before this call.
void Auth::Unlocked(const std::function<void()>& work) {
    if (ctx_.unlocked)
        ctx_.unlocked(work);
    else
        work();
}

// Finds the session by the hash of the token, so the table alone does not yield a usable token. An
// unknown, expired or wrongly sized token gives nothing. Using a session does not extend it.
std::optional<Auth::Session> Auth::Authenticate(std::string_view token) {
    // Matches the length of the tokens NewSession makes; changing one without the other would lock
    // everybody out.
    if (token.size() != 64)
        return std::nullopt;
    std::string hash = crypto::Sha256Hex(token);
    auto st = ctx_.store->Prepare("SELECT uid, expires_ms, signin_ms FROM sessions WHERE token_hash=?");
    st.Bind(1, hash);
    if (!st.Step())
        return std::nullopt;
    // A session is over at the very millisecond of its expiry, not one later.
    if (st.Int(1) <= ctx_.clock())
        return std::nullopt;
    return Session{st.Text(0), hash, st.Int(2)};
}

// An unknown uid counts as anonymous, so a caller that grants more to full accounts gives nothing
// extra to a deleted or made-up one.
bool Auth::IsAnonymous(const std::string& uid) {
    auto st = ctx_.store->Prepare("SELECT anonymous FROM users WHERE uid=?");
    st.Bind(1, uid);
    return !st.Step() || st.Int(0) != 0;
}

// Gives null JSON for an unknown uid. A missing address is null rather than an empty text, and the
// providers are sorted so that the list is the same from call to call.
json Auth::UserInfo(const std::string& uid) {
    auto st = ctx_.store->Prepare("SELECT email, email_verified, anonymous FROM users WHERE uid=?");
    st.Bind(1, uid);
    if (!st.Step())
        return json();
    json info = {{"uid", uid},
                 {"email", st.IsNull(0) ? json() : json(st.Text(0))},
                 {"emailVerified", st.Int(1) != 0},
                 {"isAnonymous", st.Int(2) != 0},
                 {"providers", json::array()}};
    auto cs = ctx_.store->Prepare("SELECT provider FROM credentials WHERE uid=? ORDER BY provider");
    cs.Bind(1, uid);
    while (cs.Step())
        info["providers"].push_back(cs.Text(0));
    return info;
}

// Inserts only the users row; a caller that wants a sign-in for it has to add the credentials row
// itself.
std::string Auth::NewUser(bool anonymous, const std::string& email, bool verified) {
    std::string uid = crypto::RandomAlnum(p::kUidLength);
    auto st = ctx_.store->Prepare(
        "INSERT INTO users(uid,email,email_verified,anonymous,created_ms) VALUES(?,?,?,?,?)");
    st.Bind(1, uid);
    // No address is stored as NULL, which is what the "email IS NULL" update in ProviderSignIn and
    // the test in SendVerification look for.
    if (email.empty())
        st.BindNull(2);
    else
        st.Bind(2, email);
    st.Bind(3, std::int64_t(verified)).Bind(4, std::int64_t(anonymous)).Bind(5, ctx_.clock()).Run();
    return uid;
}

// The returned JSON is the only place where the plain token appears. signin_ms is set to now, and
// UpdatePassword later measures from it how recent the sign-in is.
json Auth::NewSession(const std::string& uid) {
    std::string token = crypto::RandomHex(32);
    std::int64_t now = ctx_.clock();
    std::int64_t expires = now + p::kSessionLifetimeMs;
    ctx_.store
        ->Prepare("INSERT INTO sessions(token_hash,uid,created_ms,expires_ms,signin_ms) VALUES(?,?,?,?,?)")
        .Bind(1, crypto::Sha256Hex(token))
        .Bind(2, uid)
        .Bind(3, now)
        .Bind(4, expires)
        .Bind(5, now)
        .Run();
    return {{"token", token}, {"expiresAt", expires}, {"user", UserInfo(uid)}};
}

// Counts failures in two scopes of one table, told apart by the prefix: those from this peer
// against any account, and those against this address from any peer. The address is kept as a
// hash. A failure exactly one window old no longer counts.
Auth::Failures Auth::RecentFailures(const std::string& peer, const std::string& email) {
    std::int64_t since = ctx_.clock() - p::kFailedSignInWindowMs;
    auto count = [&](const std::string& scope) {
        auto st = ctx_.store->Prepare("SELECT COUNT(*) FROM failed_signins WHERE scope=? AND at_ms>?");
        st.Bind(1, scope).Bind(2, since);
        st.Step();
        return st.Int(0);
    };
    return {count("ip:" + peer), email.empty() ? 0 : count("email:" + crypto::Sha256Hex(email))};
}

Auth::PasswordCheck Auth::CheckPassword(const std::string& peer, const std::string& email,
                                        const std::string& hash, std::string_view password) {
    // The counts are taken before this attempt is judged, so a wrong password now is not part of f
    // and weighs from the next attempt on.
    Failures f = RecentFailures(peer, email);
    // The account's own failures lock it, even for the right password: that is what stops guessing it
    // from many addresses.
    if (f.account >= p::kMaxFailedSignIns)
        return PasswordCheck::Limited;
    // An unknown account costs the same hashing as a known one: the time of the answer does not tell.
    if (hash.empty() && dummyHash_.empty())
        dummyHash_ = Hash(crypto::RandomHex(16)).value_or("");
    // Verify stands first on purpose: with the emptiness test in front, an unknown account would
    // skip the hashing and answer sooner. The second half makes sure a match with the dummy never
    // counts.
    bool right = Verify(hash.empty() ? dummyHash_ : hash, password) && !hash.empty();
    if (!right)
        RecordFailure(peer, email);
    // Many users may share one address (a proxy, a network): past its limit the address still lets a right
    // password in for an account nobody has been guessing, and nothing else.
    if (f.address >= p::kMaxFailedSignInsPerAddress && (!right || f.account > 0))
        return PasswordCheck::Limited;
    return right ? PasswordCheck::Right : PasswordCheck::Wrong;
}

// Drops the rows that have left the window, for all scopes, then adds one row per scope. Unknown
// accounts are recorded too, so the account limit behaves the same for them.
void Auth::RecordFailure(const std::string& peer, const std::string& email) {
    std::int64_t now = ctx_.clock();
    ctx_.store->Prepare("DELETE FROM failed_signins WHERE at_ms<?")
        .Bind(1, now - p::kFailedSignInWindowMs)
        .Run();
    ctx_.store->Prepare("INSERT INTO failed_signins(scope,at_ms) VALUES(?,?)")
        .Bind(1, "ip:" + peer)
        .Bind(2, now)
        .Run();
    if (!email.empty())
        ctx_.store->Prepare("INSERT INTO failed_signins(scope,at_ms) VALUES(?,?)")
            .Bind(1, "email:" + crypto::Sha256Hex(email))
            .Bind(2, now)
            .Run();
}

// Returns nothing for a path outside its area, so the caller can try other handlers. Within the
// area every request gets an answer, an unknown route a not-found.
std::optional<HttpResult> Auth::Handle(const HttpReq& req, std::string_view path,
                                       const std::map<std::string, std::string>& query) {
    if (path.rfind("/idp/", 0) == 0) {
        if (ctx_.identityPages != IdentityPages::Served)
            return ErrorResult(p::kErrNotFound, "no such route");
        std::string provider(path.substr(5));
        if (!IsProvider(provider))
            return ErrorResult(p::kErrNotFound, "unknown provider");
        return IdpPage(req, provider, query);
    }
    // Must come before the JSON routes below: this page is opened as a link and posts a form.
    if (path == "/auth/action")
        return ActionPage(req, query);
    if (path.rfind("/auth/", 0) != 0)
        return std::nullopt;

    std::optional<Session> session;
    std::string authz = req.Header("authorization");
    // A bad or expired bearer token is treated like none. Routes that need no session still work
    // then, and the others answer "sign in first".
    if (authz.rfind("Bearer ", 0) == 0)
        session = Authenticate(authz.substr(7));
    auto needSession = [&]() -> std::optional<HttpResult> {
        if (!session)
            return ErrorResult(p::kErrUnauthenticated, "sign in first");
        return std::nullopt;
    };

    if (path == "/auth/user" && req.method == "GET") {
        if (auto e = needSession())
            return e;
        return JsonResult({{"user", UserInfo(session->uid)}});
    }
    if (req.method != "POST")
        return ErrorResult(p::kErrNotFound, "no such route");
    json body;
    tree::Error err;
    // An empty body is read as {}, so routes that take no fields, such as sign-out, can be called
    // without one.
    if (!frame::ParseBounded(req.body.empty() ? std::string_view("{}") : std::string_view(req.body),
                             kAuthBodyNesting, kAuthBodyValues, &body, &err) ||
        !body.is_object())
        return ErrorResult(p::kErrInvalidJson, "the body must be a JSON object of texts");

    if (path == "/auth/anonymous")
        return Anonymous(req.peer);
    if (path == "/auth/signup")
        return SignUp(body);
    if (path == "/auth/signin")
        return SignIn(body, req.peer);
    if (path == "/auth/reset/send")
        return SendReset(body);
    if (path == "/auth/provider/signin")
        return ProviderSignIn(body, nullptr);
    // Without a session, known routes answer "sign in first" and all others not-found. This list
    // has to match the routes below: a new one left out of it would look nonexistent to callers
    // who are signed out.
    if (auto e = needSession()) {
        if (path == "/auth/link/email" || path == "/auth/provider/link" || path == "/auth/verify/send" ||
            path == "/auth/password" || path == "/auth/signout")
            return e;
        return ErrorResult(p::kErrNotFound, "no such route");
    }
    if (path == "/auth/link/email")
        return LinkEmail(*session, body);
    // The session marks this as a link to an existing account; the sign-in route above passes
    // nullptr to the same method.
    if (path == "/auth/provider/link")
        return ProviderSignIn(body, &*session);
    if (path == "/auth/verify/send")
        return SendVerification(*session);
    if (path == "/auth/password")
        return UpdatePassword(*session, body, req.peer);
    if (path == "/auth/signout")
        return SignOut(*session);
    return ErrorResult(p::kErrNotFound, "no such route");
}

HttpResult Auth::Anonymous(const std::string& peer) {
    // Every guest can hold connections, listeners and queued bytes of its own: without a bound, making
    // accounts would multiply what one party holds.
    std::int64_t now = ctx_.clock();
    // Clears rows of a minute or older for all addresses, which is why the count below needs no
    // time condition: a sign-up at 1000 ms stops counting at 61000 ms.
    ctx_.store->Prepare("DELETE FROM anonymous_signups WHERE at_ms<=?").Bind(1, now - 60 * 1000).Run();
    auto st = ctx_.store->Prepare("SELECT COUNT(*) FROM anonymous_signups WHERE address=?");
    st.Bind(1, peer);
    st.Step();
    // A refused attempt adds no row, so trying on does not lengthen the wait.
    if (st.Int(0) >= p::kMaxAnonymousSignUpsPerMinute) {
        ctx_.log("auth: guest sign-up refused by the rate limit for " + peer);
        return ErrorResult(p::kErrTooManyRequests,
                           "Too many new accounts from this address. Try again later.");
    }
    ctx_.store->Prepare("INSERT INTO anonymous_signups(address,at_ms) VALUES(?,?)")
        .Bind(1, peer)
        .Bind(2, now)
        .Run();
    std::string uid = NewUser(true, "", false);
    ctx_.log("auth: new guest " + uid);
    return JsonResult(NewSession(uid));
}

HttpResult Auth::SignUp(const json& body) {
    std::string email, password;
    if (auto refused = ReadNewCredential(body, &email, &password))
        return *refused;
    // This first look only spares the hashing for an address that is plainly taken; the second
    // one, after Hash, is the one that decides.
    auto exists = ctx_.store->Prepare("SELECT 1 FROM users WHERE email=?");
    exists.Bind(1, email);
    if (exists.Step())
        return ErrorResult(p::kErrEmailInUse, "The email address is already in use by another account.");
    auto hash = Hash(password);
    if (!hash)
        return ErrorResult(p::kErrInternal, "cannot hash the password");
    auto taken = ctx_.store->Prepare("SELECT 1 FROM users WHERE email=?");
    taken.Bind(1, email);
    if (taken.Step())  // while the lock was released for hashing
        return ErrorResult(p::kErrEmailInUse, "The email address is already in use by another account.");
    std::string uid = NewUser(false, email, false);
    // The subject of a password credential is the lower-cased address, the same text SignIn and
    // SendReset search by.
    ctx_.store
        ->Prepare("INSERT INTO credentials(provider,subject,uid,password_hash) VALUES('password',?,?,?)")
        .Bind(1, email)
        .Bind(2, uid)
        .Bind(3, *hash)
        .Run();
    ctx_.log("auth: new account " + uid + " for " + MaskEmail(email));
    return JsonResult(NewSession(uid));
}

HttpResult Auth::SignIn(const json& body, const std::string& peer) {
    std::string email, password;
    if (!GetText(body, "email", &email))
        return Missing("email");
    if (!GetText(body, "password", &password))
        return Missing("password");
    email = Lower(email);
    // Both stay empty for an unknown address. CheckPassword then runs against its dummy hash and
    // the caller gets the same answer as for a wrong password.
    std::string uid, hash;
    {
        auto st = ctx_.store->Prepare(
            "SELECT uid, password_hash FROM credentials WHERE provider='password' AND subject=?");
        st.Bind(1, email);
        if (st.Step()) {
            uid = st.Text(0);
            hash = st.Text(1);
        }
    }
    switch (CheckPassword(peer, email, uid.empty() ? std::string() : hash, password)) {
        case PasswordCheck::Limited:
            ctx_.log("auth: sign-in refused by the rate limit for " + MaskEmail(email) + " from " + peer);
            return ErrorResult(p::kErrTooManyRequests, "Too many unsuccessful attempts. Try again later.");
        case PasswordCheck::Wrong:
            ctx_.log("auth: failed sign-in for " + MaskEmail(email) + " from " + peer);
            return ErrorResult(p::kErrInvalidCredential, "The email address or password is wrong.");
        case PasswordCheck::Right:
            break;
    }
    return JsonResult(NewSession(uid));
}

// Adds a password sign-in to the account of the session. The uid stays the same, so a guest
// becomes a full account and keeps what is stored under it.
HttpResult Auth::LinkEmail(const Session& s, const json& body) {
    std::string email, password;
    if (auto refused = ReadNewCredential(body, &email, &password))
        return *refused;
    auto has = ctx_.store->Prepare("SELECT 1 FROM credentials WHERE provider='password' AND uid=?");
    has.Bind(1, s.uid);
    if (has.Step())
        return ErrorResult(p::kErrProviderLinked, "This account already has an e-mail sign-in.");
    // The caller's own row is left out: an address the account already got from a provider may be
    // linked to it.
    auto exists = ctx_.store->Prepare("SELECT 1 FROM users WHERE email=? AND uid<>?");
    exists.Bind(1, email).Bind(2, s.uid);
    if (exists.Step())
        return ErrorResult(p::kErrEmailInUse, "The email address is already in use by another account.");
    auto hash = Hash(password);
    if (!hash)
        return ErrorResult(p::kErrInternal, "cannot hash the password");
    {
        // The lock was released while hashing: check again.
        auto again = ctx_.store->Prepare("SELECT 1 FROM users WHERE email=? AND uid<>?");
        again.Bind(1, email).Bind(2, s.uid);
        if (again.Step())
            return ErrorResult(p::kErrEmailInUse, "The email address is already in use by another account.");
        auto linked = ctx_.store->Prepare("SELECT 1 FROM credentials WHERE provider='password' AND uid=?");
        linked.Bind(1, s.uid);
        if (linked.Step())
            return ErrorResult(p::kErrProviderLinked, "This account already has an e-mail sign-in.");
    }
    // The credential and the users row change together: if only the first were stored, the account
    // would have a password and still count as a guest.
    ctx_.store->Begin();
    try {
        ctx_.store
            ->Prepare("INSERT INTO credentials(provider,subject,uid,password_hash) VALUES('password',?,?,?)")
            .Bind(1, email)
            .Bind(2, s.uid)
            .Bind(3, *hash)
            .Run();
        // The address starts out unverified again, even when it is the one the account had.
        ctx_.store->Prepare("UPDATE users SET email=?, email_verified=0, anonymous=0 WHERE uid=?")
            .Bind(1, email)
            .Bind(2, s.uid)
            .Run();
        ctx_.store->Commit();
    } catch (...) {
        // The rollback closes the open transaction before the error travels on.
        ctx_.store->Rollback();
        throw;
    }
    ctx_.log("auth: linked " + MaskEmail(email) + " to " + s.uid);
    return JsonResult({{"user", UserInfo(s.uid)}});
}

// Checks a token of the form header.payload.signature and fills *subject and *email. They count
// only when the result is true; otherwise *why holds the reason, which goes to the log and into
// the answer.
bool Auth::VerifyIdToken(const std::string& provider, const std::string& token, const std::string& rawNonce,
                         std::string* subject, std::string* email, std::string* why) {
    // For "h.p.s", a is 1 and b is 3: "h.p" is the signed part, "p" the payload and "s" the
    // signature.
    std::size_t a = token.find('.');
    std::size_t b = a == std::string::npos ? a : token.find('.', a + 1);
    if (b == std::string::npos) {
        *why = "malformed token";
        return false;
    }
    std::string signedPart = token.substr(0, b);
    auto sig = crypto::Base64UrlDecode(std::string_view(token).substr(b + 1));
    // The signature is checked before header and payload are parsed, so nothing in them is acted
    // on unless this key signed it. The comparison takes constant time, so its duration does not
    // show how much of a guess was right.
    if (!sig || !crypto::ConstantTimeEquals(*sig, crypto::HmacSha256(ctx_.signingKey, signedPart))) {
        *why = "bad signature";
        return false;
    }
    auto header = crypto::Base64UrlDecode(std::string_view(token).substr(0, a));
    auto payloadText = crypto::Base64UrlDecode(std::string_view(token).substr(a + 1, b - a - 1));
    json head = header ? json::parse(*header, nullptr, false) : json();
    json payload = payloadText ? json::parse(*payloadText, nullptr, false) : json();
    // Only the one algorithm this code computes is accepted, whatever else the header may name.
    if (!head.is_object() || head.value("alg", "") != "HS256" || !payload.is_object()) {
        *why = "malformed token";
        return false;
    }
    if (payload.value("aud", "") != p::kIdTokenAudience) {
        *why = "token for another audience";
        return false;
    }
    if (payload.value("provider", "") != provider) {
        *why = "token of another provider";
        return false;
    }
    auto exp = payload.find("exp");
    // exp is in seconds and the clock in milliseconds: exp 100 is refused from clock 100000 on. A
    // missing or non-integer exp is refused as expired.
    if (exp == payload.end() || !exp->is_number_integer() ||
        exp->get<std::int64_t>() * 1000 <= ctx_.clock()) {
        *why = "token expired";
        return false;
    }
    std::string nonce = payload.value("nonce", "");
    // For this provider the nonce is a must; for the others it is checked when the token carries
    // one.
    if (provider == "apple" && nonce.empty()) {
        *why = "token without a nonce";
        return false;
    }
    // The token holds the hash of the nonce and the client sends the raw text, so someone who
    // merely sees the token cannot supply the matching value.
    if (!nonce.empty() && !crypto::ConstantTimeEquals(crypto::Sha256Hex(rawNonce), nonce)) {
        *why = "nonce does not match";
        return false;
    }
    *subject = payload.value("sub", "");
    *email = Lower(payload.value("email", ""));
    if (subject->empty()) {
        *why = "token without a subject";
        return false;
    }
    return true;
}

// Serves sign-in (link is null) and linking to the session's account. The account is found by
// provider and subject, never by e-mail, so a token that names somebody's address does not open
// that account.
HttpResult Auth::ProviderSignIn(const json& body, const Session* link) {
    std::string provider, idToken, rawNonce;
    if (!GetText(body, "provider", &provider) || !IsProvider(provider))
        return Missing("provider");
    if (!GetText(body, "idToken", &idToken))
        return Missing("idToken");
    // Optional: when absent it stays empty, and VerifyIdToken decides whether that will do.
    GetText(body, "rawNonce", &rawNonce);
    std::string subject, email, why;
    if (!VerifyIdToken(provider, idToken, rawNonce, &subject, &email, &why)) {
        ctx_.log("auth: refused a " + provider + " token: " + why);
        return ErrorResult(p::kErrInvalidToken, "The supplied credential is invalid: " + why + ".");
    }
    // An unusable address does not stop the sign-in; the account just goes without one.
    if (!IsValidEmail(email))
        email.clear();
    auto owner = ctx_.store->Prepare("SELECT uid FROM credentials WHERE provider=? AND subject=?");
    owner.Bind(1, provider).Bind(2, subject);
    std::string ownerUid = owner.Step() ? owner.Text(0) : std::string();
    // Tells whether the address is present and held by no account other than uid.
    auto emailFree = [&](const std::string& uid) {
        if (email.empty())
            return false;
        auto st = ctx_.store->Prepare("SELECT 1 FROM users WHERE email=? AND uid<>?");
        st.Bind(1, email).Bind(2, uid);
        return !st.Step();
    };
    if (!link) {
        if (ownerUid.empty()) {
            // The address comes from a page that trusts what is typed: kept, never as verified.
            bool useEmail = emailFree("");
            // If another account has the address, the new one is created without it rather than
            // refused or merged.
            ownerUid = NewUser(false, useEmail ? email : "", false);
            ctx_.store->Prepare("INSERT INTO credentials(provider,subject,uid) VALUES(?,?,?)")
                .Bind(1, provider)
                .Bind(2, subject)
                .Bind(3, ownerUid)
                .Run();
            ctx_.log("auth: new " + provider + " account " + ownerUid);
        }
        return JsonResult(NewSession(ownerUid));
    }
    // The order of the two refusals matters for the answer: a credential of another user is
    // reported first; one that is already on this account falls to the check below.
    if (!ownerUid.empty() && ownerUid != link->uid)
        return ErrorResult(p::kErrCredentialInUse,
                           "This credential is already associated with a different user account.");
    auto has = ctx_.store->Prepare("SELECT 1 FROM credentials WHERE provider=? AND uid=?");
    has.Bind(1, provider).Bind(2, link->uid);
    if (has.Step())
        return ErrorResult(p::kErrProviderLinked, "This account is already linked to that provider.");
    ctx_.store->Prepare("INSERT INTO credentials(provider,subject,uid) VALUES(?,?,?)")
        .Bind(1, provider)
        .Bind(2, subject)
        .Bind(3, link->uid)
        .Run();
    ctx_.store->Prepare("UPDATE users SET anonymous=0 WHERE uid=?").Bind(1, link->uid).Run();
    // Fills in the address only where the account has none, so linking a provider never replaces
    // the one in use.
    if (emailFree(link->uid))
        ctx_.store->Prepare("UPDATE users SET email=? WHERE uid=? AND email IS NULL")
            .Bind(1, email)
            .Bind(2, link->uid)
            .Run();
    ctx_.log("auth: linked " + provider + " to " + link->uid);
    return JsonResult({{"user", UserInfo(link->uid)}});
}

// Creates a one-time code, records it and the mail, then writes the mail as a file. Returns the
// file name, or an empty text when no account stood behind the request.
std::string Auth::WriteMail(const std::string& uid, const std::string& to, const std::string& kind) {
    // Without an account (`to` empty) every step runs all the same, on a code that can never be used, a
    // row taken back in the same commit and a file removed at once: the answer takes the same time either
    // way, so its time does not tell which addresses have accounts.
    const bool real = !to.empty();
    // The plain code exists only in the link; the table gets its hash, as ActionPage hashes what
    // it receives.
    std::string code = crypto::RandomHex(24);
    std::int64_t now = ctx_.clock();
    // The random part keeps two mails of the same millisecond and kind apart; a name that exists
    // already would make WriteOutboxFile fail.
    std::string file = std::to_string(now) + "-" + crypto::RandomHex(4) + "-" + kind + ".eml";
    std::string link = ctx_.baseUrl + "/auth/action?mode=" + kind + "&code=" + code;
    std::string subject =
        kind == "verifyEmail" ? "Verify your e-mail address for Mirelo" : "Reset your Mirelo password";
    std::string text = kind == "verifyEmail" ? "Open this link to verify your e-mail address:\r\n\r\n" + link
                                             : "Open this link to choose a new password:\r\n\r\n" + link;
    std::string mail = "From: Mirelo <no-reply@mirelo.invalid>\r\nTo: <" + (real ? to : std::string("-")) +
                       ">\r\nSubject: " + subject + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
                       text + "\r\n\r\nThe link works once and for one day.\r\n";
    ctx_.store->Begin();
    try {
        ctx_.store->Prepare("DELETE FROM action_codes WHERE expires_ms<?").Bind(1, now).Run();
        ctx_.store->Prepare("INSERT INTO action_codes(code_hash,uid,mode,expires_ms,used) VALUES(?,?,?,?,?)")
            .Bind(1, crypto::Sha256Hex(code))
            .Bind(2, uid)
            .Bind(3, kind)
            .Bind(4, now + p::kActionCodeLifetimeMs)
            .Bind(5, std::int64_t(real ? 0 : 1))
            .Run();
        ctx_.store->Prepare("INSERT INTO mail_outbox(file,to_masked,kind,at_ms) VALUES(?,?,?,?)")
            .Bind(1, file)
            .Bind(2, MaskEmail(real ? to : "-@-"))
            .Bind(3, kind)
            .Bind(4, now)
            .Run();
        if (!real)
            ctx_.store->Prepare("DELETE FROM mail_outbox WHERE file=?").Bind(1, file).Run();
        ctx_.store->Commit();
    } catch (...) {
        ctx_.store->Rollback();
        throw;
    }
    // Written after the commit, so the code is already valid when the mail can be read.
    WriteOutboxFile(file, mail);
    if (!real) {
        std::error_code ec;
        std::filesystem::remove(ctx_.outboxDir / file, ec);
        return {};
    }
    ctx_.log("mail: " + kind + " for " + MaskEmail(to) + " written to outbox/" + file);
    return file;
}

void Auth::WriteOutboxFile(const std::string& file, const std::string& mail) {
    // A mail holds a one-time sign-in link: owner only, whatever the umask or the folder's mode was.
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, the chmod below fails
    // and reports it.
    std::filesystem::create_directories(ctx_.outboxDir, ec);
    if (::chmod(ctx_.outboxDir.c_str(), 0700) != 0)
        throw std::runtime_error("cannot restrict the outbox folder");
    std::filesystem::path path = ctx_.outboxDir / file;
    // O_EXCL with O_CREAT refuses a name that exists, and O_NOFOLLOW a symbolic link, so the mail
    // cannot end up in a file somebody placed there before.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create a mail in the outbox");
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    // write may take only part of the text, so the loop goes on from done; an interrupted call is
    // repeated, and any other result of 0 or less ends it as a failure.
    while (ok && done < mail.size()) {
        ssize_t n = ::write(fd, mail.data() + done, mail.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // close stands on the left so that it runs even after a failed write and the descriptor is
    // given back. Its own error counts too, as late write errors can show up there.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot write a mail to the outbox");
}

HttpResult Auth::SendVerification(const Session& s) {
    auto st = ctx_.store->Prepare("SELECT email FROM users WHERE uid=?");
    st.Bind(1, s.uid);
    // Guests and accounts whose provider gave no usable address have NULL here.
    if (!st.Step() || st.IsNull(0))
        return ErrorResult(p::kErrInvalidArgument, "This account has no e-mail address.");
    WriteMail(s.uid, st.Text(0), "verifyEmail");
    return JsonResult(json::object());
}

// Gives the same empty answer whether or not the address has an account; the difference shows only
// in the log.
HttpResult Auth::SendReset(const json& body) {
    std::string email;
    if (!GetText(body, "email", &email))
        return Missing("email");
    email = Lower(email);
    if (!IsValidEmail(email))
        return ErrorResult(p::kErrInvalidEmail, "The email address is badly formatted.");
    std::string uid;
    {
        // Looks for a password credential, not for a users row: an account that signs in only
        // through a provider has no password to reset and gets no mail, even if the address is on
        // it.
        auto st = ctx_.store->Prepare("SELECT uid FROM credentials WHERE provider='password' AND subject=?");
        st.Bind(1, email);
        if (st.Step())
            uid = st.Text(0);
    }
    WriteMail(uid, uid.empty() ? std::string() : email, "resetPassword");
    if (uid.empty())
        ctx_.log("mail: no reset mail, no account for " + MaskEmail(email));
    return JsonResult(json::object());
}

// Accepts either of two proofs: the current password, or a session whose sign-in is recent enough.
// The caller's own session survives the change.
HttpResult Auth::UpdatePassword(const Session& s, const json& body, const std::string& peer) {
    std::string newPassword, current;
    if (!GetText(body, "newPassword", &newPassword))
        return Missing("newPassword");
    // A currentPassword that is not a text is treated as not given, so the recency rule then
    // applies.
    bool hasCurrent = GetText(body, "currentPassword", &current);
    if (CodePoints(newPassword) < static_cast<std::size_t>(p::kMinPasswordLength))
        return ErrorResult(p::kErrWeakPassword, "Password should be at least 6 characters.");
    std::string email, storedHash;
    {
        auto st = ctx_.store->Prepare(
            "SELECT subject, password_hash FROM credentials WHERE provider='password' AND uid=?");
        st.Bind(1, s.uid);
        if (!st.Step())
            return ErrorResult(p::kErrInvalidArgument, "This account has no e-mail sign-in.");
        email = st.Text(0);
        storedHash = st.Text(1);
    }
    if (hasCurrent) {
        // Goes through the same counters as SignIn, so a stolen session cannot be used to guess
        // the password without limit.
        switch (CheckPassword(peer, email, storedHash, current)) {
            case PasswordCheck::Limited:
                return ErrorResult(p::kErrTooManyRequests,
                                   "Too many unsuccessful attempts. Try again later.");
            case PasswordCheck::Wrong:
                return ErrorResult(p::kErrInvalidCredential, "The email address or password is wrong.");
            case PasswordCheck::Right:
                break;
        }
    } else if (ctx_.clock() - s.signinMs > p::kRecentLoginMs) {
        return ErrorResult(p::kErrRequiresRecentLogin, "requires recent login");
    }
    auto hash = Hash(newPassword);
    if (!hash)
        return ErrorResult(p::kErrInternal, "cannot hash the password");
    ctx_.store->Prepare("UPDATE credentials SET password_hash=? WHERE provider='password' AND uid=?")
        .Bind(1, *hash)
        .Bind(2, s.uid)
        .Run();
    // Whoever held the old password may hold a session too: only the one that changed it stays.
    RevokeSessions(s.uid, s.tokenHash);
    ctx_.log("auth: password changed for " + s.uid);
    return JsonResult(json::object());
}

// Ends all sessions of the user except the one whose hash is keepHash; a keepHash that matches no
// row ends them all.
void Auth::RevokeSessions(const std::string& uid, const std::string& keepHash) {
    std::vector<std::string> revoked;
    // The hashes are collected first because after the DELETE nobody could tell which sessions to
    // report.
    auto ss = ctx_.store->Prepare("SELECT token_hash FROM sessions WHERE uid=? AND token_hash<>?");
    ss.Bind(1, uid).Bind(2, keepHash);
    while (ss.Step())
        revoked.push_back(ss.Text(0));
    ctx_.store->Prepare("DELETE FROM sessions WHERE uid=? AND token_hash<>?")
        .Bind(1, uid)
        .Bind(2, keepHash)
        .Run();
    // The hook runs once the rows are gone, so a token it is told about no longer authenticates.
    // It may be unset.
    if (onSessionRevoked)
        for (const auto& h : revoked)
            onSessionRevoked(h);
}

// Ends this one session; the user's others stay.
HttpResult Auth::SignOut(const Session& s) {
    ctx_.store->Prepare("DELETE FROM sessions WHERE token_hash=?").Bind(1, s.tokenHash).Run();
    if (onSessionRevoked)
        onSessionRevoked(s.tokenHash);
    return JsonResult(json::object());
}

// Target of the mailed links. The first visit brings mode and code in the query, the reset form
// posts them back, and both pass the same check before anything happens.
HttpResult Auth::ActionPage(const HttpReq& req, const std::map<std::string, std::string>& query) {
    std::map<std::string, std::string> form = req.method == "POST" ? ParseForm(req.body) : query;
    std::string mode = form.count("mode") ? form["mode"] : "";
    std::string code = form.count("code") ? form["code"] : "";
    std::string uid;
    {
        auto st = ctx_.store->Prepare(
            "SELECT uid, expires_ms, used FROM action_codes WHERE code_hash=? AND mode=?");
        // The mode is part of the search, so a code mailed for verification cannot be used to set
        // a password.
        st.Bind(1, crypto::Sha256Hex(code)).Bind(2, mode);
        if (!code.empty() && st.Step() && st.Int(2) == 0 && st.Int(1) > ctx_.clock())
            uid = st.Text(0);
    }
    if (uid.empty())
        return HtmlResult("Link expired", "<p>This link is invalid, used or expired.</p>", 400);
    auto markUsed = [&]() {
        ctx_.store->Prepare("UPDATE action_codes SET used=1 WHERE code_hash=?")
            .Bind(1, crypto::Sha256Hex(code))
            .Run();
    };
    if (mode == "verifyEmail") {
        markUsed();
        ctx_.store->Prepare("UPDATE users SET email_verified=1 WHERE uid=?").Bind(1, uid).Run();
        ctx_.log("auth: e-mail verified for " + uid);
        return HtmlResult("E-mail verified",
                          "<p>Your e-mail address has been verified. You can go back to the app.</p>");
    }
    if (mode != "resetPassword")
        return HtmlResult("Unknown action", "<p>Unknown action.</p>", 400);
    // Opening the reset link only shows the form and does not use up the code; it travels on in a
    // hidden field.
    if (req.method != "POST") {
        return HtmlResult(
            "New password",
            "<form method=\"post\" action=\"/auth/action\"><input type=\"hidden\" name=\"mode\" "
            "value=\"resetPassword\"><input type=\"hidden\" name=\"code\" value=\"" +
                HtmlEscape(code) +
                "\"><label>New password <input type=\"password\" name=\"newPassword\"></label>"
                "<button type=\"submit\">Save</button></form>");
    }
    std::string password = form.count("newPassword") ? form["newPassword"] : "";
    // Refused before the code is marked as used, so the user can go back and try a longer password
    // with the same link.
    if (CodePoints(password) < static_cast<std::size_t>(p::kMinPasswordLength))
        return HtmlResult("New password", "<p>Password should be at least 6 characters.</p>", 400);
    auto hash = Hash(password);
    if (!hash)
        return HtmlResult("Error", "<p>The password could not be saved.</p>", 500);
    {
        // The lock was released while hashing: the same link may have been used meanwhile.
        auto again = ctx_.store->Prepare("SELECT used FROM action_codes WHERE code_hash=?");
        again.Bind(1, crypto::Sha256Hex(code));
        if (!again.Step() || again.Int(0) != 0)
            return HtmlResult("Link expired", "<p>This link is invalid, used or expired.</p>", 400);
    }
    markUsed();
    ctx_.store->Prepare("UPDATE credentials SET password_hash=? WHERE provider='password' AND uid=?")
        .Bind(1, *hash)
        .Bind(2, uid)
        .Run();
    // Whoever asked for the reset may not be the one holding the old sessions: end them all.
    RevokeSessions(uid, "");
    ctx_.log("auth: password reset for " + uid);
    return HtmlResult("Password saved",
                      "<p>Your new password has been saved. Sign in with it in the app.</p>");
}

// Builds the three-part token that VerifyIdToken reads. The nonce is copied in as given, so it
// must already be the SHA-256 hex of the client's raw text, or the later comparison fails.
std::string Auth::IssueIdToken(const std::string& provider, const std::string& subject,
                               const std::string& email, const std::string& nonce, std::int64_t lifetimeS) {
    // Token times are whole seconds: clock 5400999 gives iat 5400, and with a lifetime of 60 the
    // exp is 5460, so the token is refused from clock 5460000 on.
    std::int64_t iat = ctx_.clock() / 1000;
    json payload = {{"iss", ctx_.baseUrl},   {"aud", p::kIdTokenAudience},
                    {"provider", provider},  {"sub", subject},
                    {"email", email},        {"iat", iat},
                    {"exp", iat + lifetimeS}};
    if (!nonce.empty())
        payload["nonce"] = nonce;
    std::string head = crypto::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    // Subject and e-mail may come from a form and hold broken UTF-8, on which dump would throw by
    // default; the replace handler puts a substitute character there.
    std::string body = crypto::Base64UrlEncode(payload.dump(-1, ' ', false, json::error_handler_t::replace));
    std::string signedPart = head + "." + body;
    return signedPart + "." + crypto::Base64UrlEncode(crypto::HmacSha256(ctx_.signingKey, signedPart));
}

// A GET shows the form; a POST issues the token and hands it over in one of three ways: as JSON,
// by redirect, or as text to copy.
HttpResult Auth::IdpPage(const HttpReq& req, const std::string& provider,
                         const std::map<std::string, std::string>& q) {
    auto get = [](const std::map<std::string, std::string>& m, const char* k) {
        auto it = m.find(k);
        return it == m.end() ? std::string() : it->second;
    };
    if (req.method == "GET") {
        // The form has no action and so posts to the address it was loaded from, which keeps the
        // provider in the path. Nonce and redirect address travel in hidden fields, escaped
        // because they come from the query.
        std::string html =
            "<h1>Sign in with " + HtmlEscape(provider) +
            " (local identity page)</h1><form method=\"post\"><input type=\"hidden\" name=\"nonce\" "
            "value=\"" +
            HtmlEscape(get(q, "nonce")) + "\"><input type=\"hidden\" name=\"redirect_uri\" value=\"" +
            HtmlEscape(get(q, "redirect_uri")) +
            "\"><label>Account id <input name=\"subject\"></label><label>E-mail <input "
            "name=\"email\"></label><button type=\"submit\">Continue</button></form>";
        return HtmlResult("Sign in with " + provider, html);
    }
    if (req.method != "POST")
        return ErrorResult(p::kErrNotFound, "no such route");
    std::map<std::string, std::string> form;
    bool wantsJson = req.Header("accept").find("application/json") != std::string::npos;
    if (req.Header("content-type").find("application/json") != std::string::npos) {
        // A JSON request gets a JSON answer even without an Accept header.
        wantsJson = true;
        json body;
        tree::Error err;
        if (!frame::ParseBounded(req.body, kAuthBodyNesting, kAuthBodyValues, &body, &err) ||
            !body.is_object())
            return ErrorResult(p::kErrInvalidJson, "the body must be a JSON object");
        // Fields that are not texts are dropped, so they look the same as missing ones to the
        // checks below.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it->is_string())
                form[it.key()] = it->get<std::string>();
    } else {
        form = ParseForm(req.body);
    }
    std::string subject = get(form, "subject");
    std::string email = get(form, "email");
    std::string redirect = get(form, "redirect_uri");
    if (subject.empty() || subject.size() > 256)
        return ErrorResult(p::kErrInvalidArgument, "enter an account id");
    std::string token = IssueIdToken(provider, subject, email, get(form, "nonce"), p::kIdTokenLifetimeS);
    // Comes before the redirect: a client that asks for JSON gets the token in the body even if it
    // also sent a redirect address.
    if (wantsJson)
        return JsonResult({{"idToken", token}});
    // Only loopback targets: the token must never be handed to another host.
    if (IsLoopbackRedirect(redirect)) {
        HttpResult r;
        r.status = 302;
        r.contentType = "text/plain";
        // The token goes into the fragment, which a browser keeps to itself and does not send with
        // the request to the target.
        r.headers.emplace_back("Location", redirect + "#id_token=" + token);
        return r;
    }
    return HtmlResult("Signed in", "<p>Copy this token into the app:</p><code id=\"id_token\">" +
                                       HtmlEscape(token) + "</code>");
}

}  // namespace mirelo
