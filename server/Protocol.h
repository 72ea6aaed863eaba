// The wire protocol of mirelo-server: every HTTP route and WebSocket frame, with the limits and error codes
// both ends share. Clients (src/services) code against this file; the server implements it.
//
// Embedding: link mirelo_server_lib and start it with mirelo::Server::Start (server/Server.h); a blocking
// WebSocket/HTTP client for loopback peers is in server/WsClient.h (no Boost in the header; run it on the
// client's own I/O thread and post completions to the main thread).
//
// Sections: 1 conventions and errors · 2 auth (HTTP) · 3 identity page and provider tokens ·
//           4 database over WebSocket (/db) · 5 database over REST · 6 config, status, admin ·
//           7 days of the command counters · 8 routes, op names, command keys and the economy
//           9 rooms and chat over WebSocket (/rooms)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirelo::protocol {

// ---------------------------------------------------------------------------------------------------------
// 1. Conventions
//
// Every HTTP body is JSON (Content-Type: application/json; charset=utf-8) unless a route says HTML.
// Text is UTF-8; invalid UTF-8 from a client is replaced, never echoed raw.
// Authenticated routes take the session token as "Authorization: Bearer <token>".
//
// Error answer (HTTP, any route), with the HTTP status given per code below:
//   {"error": {"code": <text, one of the codes below>, "message": <text for a person>}}
// The same {"code","message"} object is carried by WebSocket answers (section 4).
//
//   code                    HTTP  meaning
//   invalid-json            400   the body or frame is not JSON, or not the JSON object the route expects
//   invalid-argument        400   a field is missing or has the wrong type
//   invalid-email           400   "The email address is badly formatted."
//   weak-password           400   "Password should be at least 6 characters."
//   email-already-in-use    409   "The email address is already in use by another account."
//   invalid-credential      401   "The email address or password is wrong." (also for unknown e-mails, so
//                                 that sign-in does not tell which accounts exist)
//   too-many-requests       429   "Too many unsuccessful attempts. Try again later."
//   requires-recent-login   401   "requires recent login": password change without the current password
//                                 more than 5 minutes after the session's sign-in
//   unauthenticated         401   no token, an unknown, revoked or expired token
//   invalid-token           401   a provider ID token with a bad signature, expired, for another audience
//                                 or provider, or whose nonce does not match
//   credential-already-in-use 409 the provider account or e-mail already belongs to another user
//   provider-already-linked 409   the user already has a credential of that provider
//   invalid-code            400   an e-mail action link that is unknown, used or expired
//   permission-denied       403   the database rules refuse the read or write
//   invalid-path            400   a path segment that is not a valid key (see limits)
//   limit-exceeded          400   depth, key length, value size or listener count over its limit
//   unknown-op              400   a WebSocket op the server does not know
//   not-found               404   no such route
//   internal                500   the server failed; the write (if any) was not applied
inline constexpr std::string_view kErrInvalidJson = "invalid-json";
inline constexpr std::string_view kErrInvalidArgument = "invalid-argument";
inline constexpr std::string_view kErrInvalidEmail = "invalid-email";
inline constexpr std::string_view kErrWeakPassword = "weak-password";
inline constexpr std::string_view kErrEmailInUse = "email-already-in-use";
inline constexpr std::string_view kErrInvalidCredential = "invalid-credential";
inline constexpr std::string_view kErrTooManyRequests = "too-many-requests";
inline constexpr std::string_view kErrRequiresRecentLogin = "requires-recent-login";
inline constexpr std::string_view kErrUnauthenticated = "unauthenticated";
inline constexpr std::string_view kErrInvalidToken = "invalid-token";
inline constexpr std::string_view kErrCredentialInUse = "credential-already-in-use";
inline constexpr std::string_view kErrProviderLinked = "provider-already-linked";
inline constexpr std::string_view kErrInvalidCode = "invalid-code";
inline constexpr std::string_view kErrPermissionDenied = "permission-denied";
inline constexpr std::string_view kErrInvalidPath = "invalid-path";
inline constexpr std::string_view kErrLimitExceeded = "limit-exceeded";
inline constexpr std::string_view kErrUnknownOp = "unknown-op";
inline constexpr std::string_view kErrNotFound = "not-found";
inline constexpr std::string_view kErrInternal = "internal";

// ---------------------------------------------------------------------------------------------------------
// 2. Auth (HTTP, POST with a JSON object body unless said)
//
// UserInfo, the user as every auth answer reports it:
//   {"uid": text (28 chars of [A-Za-z0-9]), "email": text or null, "emailVerified": bool,
//    "isAnonymous": bool, "providers": [text...] (of "password", "google", "apple", "facebook")}
// AuthResult, the answer of every route that signs in:
//   {"token": text (64 lowercase hex digits = 256 random bits), "expiresAt": int (ms since the epoch),
//    "user": UserInfo}
// The token is the only secret the client keeps; the server stores only its SHA-256. Sessions live
// kSessionLifetimeMs; a sign-out revokes its token at once. A client that gets "unauthenticated" must sign
// in again.
//
//   route                     auth    body                                   answer
//   /auth/anonymous           -       {}                                     AuthResult (a new guest user)
//   /auth/signup              -       {"email","password"}                   AuthResult (creates, signs in)
//   /auth/signin              -       {"email","password"}                   AuthResult
//   /auth/link/email          Bearer  {"email","password"}                   {"user": UserInfo}; same uid,
//                                                                            the guest stops being anonymous
//   /auth/provider/signin     -       {"provider","idToken","rawNonce"?}     AuthResult (a new user on first
//                                                                            use of that provider account)
//   /auth/provider/link       Bearer  {"provider","idToken","rawNonce"?}     {"user": UserInfo}; same uid
//   /auth/verify/send         Bearer  {}                                     {} ; a verification mail
//   /auth/reset/send          -       {"email"}                              {} ; a reset mail when the
//                                                                            address has an account (the
//                                                                            answer is the same either way)
//   /auth/password            Bearer  {"newPassword","currentPassword"?}     {} ; needs the current
//                                                                            password or a sign-in younger
//                                                                            than kRecentLoginMs
//   GET /auth/user            Bearer  -                                      {"user": UserInfo} (reload)
//   /auth/signout             Bearer  {}                                     {} ; revokes the token
//
// Rate limits (the client address is the TCP peer, or the address a trusted proxy names: see
// ServerOptions::trustedProxy):
// - per account: kMaxFailedSignIns failed sign-ins or password checks (wrong password, unknown e-mail)
//   for one e-mail address within kFailedSignInWindowMs answer "too-many-requests" until the window has
//   passed, even with the right password;
// - per address: after kMaxFailedSignInsPerAddress failures from one client address within the window,
//   an attempt from it is refused with "too-many-requests" unless its password is right and its account
//   has no failure of its own in the window (many users share the address of a proxy or a network: one
//   account's failures must not lock the others out);
// - kMaxAnonymousSignUpsPerMinute guest accounts per client address within a minute; more answer
//   "too-many-requests".
// A password change ends every other session of the user and keeps the one that asked; a reset by mail
// ends them all. /auth/reset/send does the same work (a code, a stored row, one commit) whether or not
// the address has an account.
//
// E-mail action links (in the mails of the outbox folder; one-time, valid kActionCodeLifetimeMs):
//   GET  /auth/action?mode=verifyEmail&code=C      HTML page; marks the address verified
//   GET  /auth/action?mode=resetPassword&code=C    HTML form (field "newPassword")
//   POST /auth/action  (form: mode=resetPassword, code, newPassword)   HTML page; sets the password and
//                                                  revokes every session of that user
inline constexpr std::int64_t kSessionLifetimeMs = 30LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kRecentLoginMs = 5LL * 60 * 1000;
inline constexpr int kMinPasswordLength = 6;
inline constexpr int kMaxFailedSignIns = 5;
inline constexpr int kMaxFailedSignInsPerAddress = 20;
inline constexpr int kMaxAnonymousSignUpsPerMinute = 10;
inline constexpr std::int64_t kFailedSignInWindowMs = 15LL * 60 * 1000;
inline constexpr std::int64_t kActionCodeLifetimeMs = 24LL * 3600 * 1000;
inline constexpr std::size_t kUidLength = 28;

// ---------------------------------------------------------------------------------------------------------
// 3. Identity page and provider tokens
//
// The identity pages stand in for real providers and trust whatever subject is typed: whoever reaches them
// can sign in as any subject. They are served only when ServerOptions::identityPages says so (the embedded
// server does, for the app on loopback; "mirelo-server serve" only with --identity-pages on); otherwise
// /idp/<provider> answers "not-found". An e-mail typed there is stored unverified.
//   GET  /idp/<provider>?nonce=N&redirect_uri=U   HTML form: the person types the account they stand for
//                                                 (fields "subject", "email"); provider is one of
//                                                 "google", "apple", "facebook"
//   POST /idp/<provider>  (form or JSON: subject, email, nonce?, redirect_uri?)
//        with "Accept: application/json" or a JSON body: {"idToken": text}
//        with a redirect_uri "http://127.0.0.1:<port>" or "http://localhost:<port>", then nothing or a
//        path free of control characters, backslashes and '#': 302 to U + "#id_token=" + token
//        otherwise: an HTML page showing the token in <code id="id_token">
// The ID token is <base64url header>.<base64url payload>.<base64url HMAC-SHA256(server key, first two)>,
// header {"alg":"HS256","typ":"JWT"}, payload {"iss": base URL, "aud": kIdTokenAudience, "provider",
// "sub", "email", "iat": s, "exp": s (iat + kIdTokenLifetimeS), "nonce"?}. For Apple the client passes
// nonce = lowercase hex SHA-256 of its raw nonce and later sends the raw nonce with the sign-in; the
// server checks SHA-256(rawNonce) == nonce. A token that carries a nonce always needs the raw nonce.
// For Facebook the same token stands for the access token.
inline constexpr std::string_view kIdTokenAudience = "mirelo-app";
inline constexpr std::int64_t kIdTokenLifetimeS = 300;

// ---------------------------------------------------------------------------------------------------------
// 4. Database over WebSocket: ws://host:port/db, text frames, one JSON object each
//
// Paths are '/'-separated keys without leading or trailing '/' ("" is the root). A key is 1..768 bytes of
// UTF-8 without '.', '$', '#', '[', ']', '/' or control characters. A node is at most kMaxDepth keys below
// the root (path plus the nesting of the value written). A written value is at most kMaxValueBytes as JSON
// text, a frame at most kMaxFrameBytes (larger frames close the connection with 1009).
// Values: null, bool, number, text, object. Arrays are stored as objects keyed "0", "1", ...; an empty
// object is stored as absent; a node left with no children disappears (and so do its empty parents).
// {".sv":"timestamp"} anywhere in a written value is replaced by the server's clock in ms.
// Objects come back with their keys in order: keys that are integers (no sign, no leading zero, at most 18
// digits) first in numeric order, then the others in byte order. Parse them order-preserving.
//
// Every field is read with its type checked: "op" a text, "id" and "listener" integers from 0 to
// kMaxFrameId, "path" and "token" texts, "children" an object. A field of another type answers
// "invalid-argument" (or "invalid-json" for a frame that is not an object) and the connection stays open.
// Before anything is copied, a frame (and a REST body) is scanned: nested deeper than kMaxFrameNesting
// arrays/objects, or holding more than kMaxFrameValues values, it answers "limit-exceeded" unread. Until
// the connection is authenticated a frame is at most kMaxUnauthenticatedFrameBytes.
//
// Client → server (every op carries "id": an int the client picks; the answer repeats it):
//   {"op":"auth","id",  "token"}            first frame; answer {"id","ok":true,"uid"}. Until it succeeds
//                                           every other op answers "unauthenticated". A wrong token answers
//                                           "unauthenticated" and the connection stays open for a retry.
//                                           Signing in as another user on the same connection cancels the
//                                           listeners of the first ("cancel" events).
//   {"op":"get","id",   "path"}             answer {"id","ok":true,"exists":bool,"value":V or null}
//   {"op":"set","id",   "path","value"}     answer {"id","ok":true}; null removes
//   {"op":"update","id","path","children":{key or relative path "a/b": value or null, ...}}
//                                           each listed child set (null deletes it), all or none
//   {"op":"remove","id","path"}             answer {"id","ok":true}
//   {"op":"listen","id","path"}             answer {"id","ok":true}, then value events with
//                                           "listener": id; at most kMaxListenersPerConnection at once
//                                           on one connection and kMaxListenersPerUser over all the
//                                           connections of a user
//   {"op":"unlisten","id","listener"}       answer {"id","ok":true}; no more events for that listener
//   {"op":"ping","id"}                      answer {"id","ok":true,"time": server ms}
// Failure answer: {"id","ok":false,"error":{"code","message"}}; a frame without a usable id answers
// {"event":"error","error":{...}}. After kMaxBadFrames bad frames in a row the server closes (1008).
//
// Server → client events:
//   {"event":"value","listener":L,"exists":bool,"value":V}   once after the listen answer with the current
//        value, then after every change at, under or above the path that changed the value. A write's
//        events are sent before the write's answer. The server may also send an unchanged value when it
//        refused a command (so that a client that changed its copy ahead of the write gets corrected).
//   {"event":"cancel","listener":L,"error":{...}}   the listener ended (signed out, rules, or
//        "limit-exceeded": its event would have passed the unread bytes of its connection or user)
//   {"event":"push","title":T,"link":U,"sentAt":ms}  a push message (section 6); the newest message younger
//        than kPushKeepMs is sent once right after a successful auth
// Writes are durable (committed to the database file) before their answer is sent.
//
// Memory per party: a value event is serialised once and shared by every listener of that node; the bytes
// queued for a connection and not yet taken by its peer are at most kMaxQueuedBytesPerConnection, and at
// most kMaxQueuedBytesPerUser over all the connections of a user. A write is applied whatever its fan-out;
// a listener whose event would pass either bound is cancelled ("limit-exceeded"), and a connection whose
// answer would pass it is closed (1008). A user holds at most kMaxConnectionsPerUser authenticated
// connections: one more "auth" answers "limit-exceeded".
//
// Values the global node copies: under data/<uid>/o every option is a text or number of at most
// kMaxOptionBytes bytes with no children (anything else is refused with "limit-exceeded" or
// "invalid-argument"); the top-player names in w are cut to kMaxWorldNameChars characters without markup
// (< > & " ') or separators (- #), points and scores outside 0..kMaxWorldNumber are left out.
//
// Rules, checked on every op: a user reads and writes only under data/<own uid>; there the keys
// g, p, r, x, ks and j/c are written only by the server (a write at, above or under them is refused);
// w (the global node) is readable by every signed-in user and written only by the server; everything
// else is denied. An update is refused whole when any of its children is refused.
inline constexpr int kMaxDepth = 32;
inline constexpr std::size_t kMaxKeyBytes = 768;
inline constexpr std::size_t kMaxValueBytes = 10u * 1024 * 1024;
inline constexpr std::size_t kMaxFrameBytes = 16u * 1024 * 1024;
inline constexpr int kMaxListenersPerConnection = 1000;
inline constexpr int kMaxListenersPerUser = 2000;
inline constexpr int kMaxConnectionsPerUser = 10;
inline constexpr int kMaxBadFrames = 100;
inline constexpr std::int64_t kMaxFrameId = (1LL << 53) - 1;
inline constexpr int kMaxFrameNesting = kMaxDepth + 2;  // the frame object and "children" around a value
inline constexpr std::size_t kMaxFrameValues = 200000;
inline constexpr std::size_t kMaxUnauthenticatedFrameBytes = 64u * 1024;
inline constexpr std::size_t kMaxQueuedBytesPerConnection = 32u * 1024 * 1024;
inline constexpr std::size_t kMaxQueuedBytesPerUser = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxOptionBytes = 256;
inline constexpr std::size_t kMaxWorldNameChars = 20;  // the app's own name limit
inline constexpr std::int64_t kMaxWorldNumber = 999999999;

// ---------------------------------------------------------------------------------------------------------
// 5. Database over REST (tools and tests)
//   GET    /db/<path>.json   → the value, or null when absent (the header X-Exists, 0 or 1, tells them apart)
//   PUT    /db/<path>.json   body: the value → {}      (same as "set")
//   PATCH  /db/<path>.json   body: children  → {}      (same as "update")
//   DELETE /db/<path>.json                   → {}      (same as "remove")
// Authorization: Bearer <session token>, or the admin token of the data folder (file "admin.token"),
// which passes every rule. "/db/.json" is the root.
//
// ---------------------------------------------------------------------------------------------------------
// 6. Configuration, status, push, admin
//   GET /status   200 text/html; the first 80 characters hold kStatusMarker (the app's connectivity probe)
//   GET /config   {"bonusword_thisweek": text, "facebook_sharepage": text, "cur_app_version": text}
//   POST /admin/push   (admin token) {"title","link","uid"?} → {"delivered": int}
//                 sends {"event":"push"} to every authenticated /db connection (or those of one uid) and
//                 keeps it for connections made within kPushKeepMs
//   POST /admin/world  (admin token) {} → {} ; recomputes the global node now
inline constexpr std::string_view kStatusMarker = "mirelo-server: ok";
inline constexpr std::int64_t kPushKeepMs = 24LL * 3600 * 1000;

// ---------------------------------------------------------------------------------------------------------
// 7. Days of the command counters (server/README.md, "Command processor rules")
//
// A counter (videos of the day, the points exchange, the daily bonus) starts a new day only when the date
// the client writes is later than the one it counts and kMinDayMs of server time have passed since that
// day began counting.
inline constexpr std::int64_t kMinDayMs = 20LL * 3600 * 1000;

// ---------------------------------------------------------------------------------------------------------
// 8. The names both ends spell the same: routes (sections 2, 3, 5, 6), the ops of /db (section 4), the
// command keys of the user record and the economy the server maintains (server/README.md, "Command
// processor rules"). The app's GameManager takes its constants from here.
inline constexpr std::string_view kRouteAnonymous = "/auth/anonymous";
inline constexpr std::string_view kRouteSignUp = "/auth/signup";
inline constexpr std::string_view kRouteSignIn = "/auth/signin";
inline constexpr std::string_view kRouteLinkEmail = "/auth/link/email";
inline constexpr std::string_view kRouteProviderSignIn = "/auth/provider/signin";
inline constexpr std::string_view kRouteProviderLink = "/auth/provider/link";
inline constexpr std::string_view kRouteVerifySend = "/auth/verify/send";
inline constexpr std::string_view kRouteResetSend = "/auth/reset/send";
inline constexpr std::string_view kRoutePassword = "/auth/password";
inline constexpr std::string_view kRouteUser = "/auth/user";
inline constexpr std::string_view kRouteSignOut = "/auth/signout";
inline constexpr std::string_view kRouteAction = "/auth/action";
inline constexpr std::string_view kRouteIdentityPage = "/idp/";  // + provider
inline constexpr std::string_view kRouteDatabase = "/db";        // WebSocket; "/db/<path>.json" for REST
inline constexpr std::string_view kRouteStatus = "/status";
inline constexpr std::string_view kRouteConfig = "/config";
inline constexpr std::string_view kRouteAdminPush = "/admin/push";
inline constexpr std::string_view kRouteAdminWorld = "/admin/world";

inline constexpr std::string_view kOpAuth = "auth";
inline constexpr std::string_view kOpGet = "get";
inline constexpr std::string_view kOpSet = "set";
inline constexpr std::string_view kOpUpdate = "update";
inline constexpr std::string_view kOpRemove = "remove";
inline constexpr std::string_view kOpListen = "listen";
inline constexpr std::string_view kOpUnlisten = "unlisten";
inline constexpr std::string_view kOpPing = "ping";

// Command keys under data/<uid>: what the app writes, the server consumes.
inline constexpr std::string_view kCmdUseGold = "f";         // "price.stamp"
inline constexpr std::string_view kCmdVideoViewed = "v";     // "total.date"
inline constexpr std::string_view kCmdPointExchange = "t";   // date
inline constexpr std::string_view kCmdDailyTasks = "d";      // "date-fffff"
inline constexpr std::string_view kCmdSharedFacebook = "s";  // date
inline constexpr std::string_view kCmdLinkAccount = "pl";    // date text
inline constexpr std::string_view kCmdPointAdd = "q";        // "points.stamp"
inline constexpr std::string_view kCmdWinTimes = "w";        // "mode.points.stamp"
inline constexpr std::string_view kCmdAllSlots = "n";        // slots
inline constexpr std::array<std::string_view, 9> kCommandKeys = {
    kCmdUseGold,     kCmdVideoViewed, kCmdPointExchange, kCmdDailyTasks, kCmdSharedFacebook,
    kCmdLinkAccount, kCmdPointAdd,    kCmdWinTimes,      kCmdAllSlots};

// The economy: the numbers the app's texts promise and the server pays out.
inline constexpr int KANJI_PRICE = 5;                 // gold per kanji beyond the free slots
inline constexpr int DEFAULT_UNLOCKED_CARDS = 30;     // free slots of a new user
inline constexpr int MaxVideoViewsADay = 10;          // rewarded videos counted per day
inline constexpr int VIDEO_REWARD = KANJI_PRICE;      // a view pays one kanji
inline constexpr int GOLD_POINT_EXCHANGE = 10;        // points per gold in the exchange
inline constexpr int MIN_EXCHANGE_POINTS = 50;        // points needed to exchange
inline constexpr int DAILY_TASK_BONUS = 10;           // gold for all five daily tasks
inline constexpr int SHARE_BONUS = DAILY_TASK_BONUS;  // the share reward (one day's task bonus)
inline constexpr int LINK_ACCOUNT_BONUS = 100;        // gold for linking a guest account
inline constexpr std::array<int, 3> RANK_POINT_STEPS = {9, 120, 300};
inline constexpr std::array<int, 3> WIN_POINTS = {3, 2, 1};  // 1st, 2nd, 3rd place of a match
inline constexpr int ONLINE_MODES = 6;                       // modes 0 (all grades) .. 5 (N5)
inline constexpr std::int64_t MIN_MATCH_INTERVAL_MS = 60 * 1000;
inline constexpr int MAX_GOLD_PRICE = 1000000;  // the largest price one "f" may take
// 9. Rooms and chat over WebSocket: ws://host:port/rooms, text frames, one JSON object each
//
// Real-time rooms of up to kRoomMaxPlayers members that relay remote calls and keep a table of custom
// properties, a lobby that lists the open, visible rooms, and one chat channel per room (named after the
// room). One connection is one client: it signs in with the session token of section 2 (as /db does),
// then is in the lobby, in one room, or neither. The chat client uses a connection of its own.
//
// Values (room properties, call arguments): an int32 (a JSON integer in [-2^31, 2^31-1]), a bool, a text,
// an array of int32 or an array of texts (an empty array counts as either). Anything else (null, floats,
// objects, mixed arrays) is refused with "invalid-argument". Keys of the property table: 1..kRoomMaxKeyBytes
// bytes of printable ASCII (0x21..0x7e). Names of calls: 1..kRoomMaxNameBytes bytes of [A-Za-z0-9_].
//
// Client → server. Every op carries "id" (an int the client picks); the answer repeats it. Failures answer
// {"id","ok":false,"error":{"code","message"}}; "call" and "setProps" answer only on failure.
//   {"op":"hello","id","token","version","avatar","name"}
//        first frame. version: 1..32 bytes, the game version (GameManager::CUR_PUN_VERSION is
//        kRoomsVersion); only clients of the same version see each other's rooms. avatar: 0..8 bytes,
//        name: 0..kRoomMaxNickCodePoints code points (the nickname travels as these two fields, so a name
//        may hold '#'). Answer {"id","ok":true,"uid","time": server ms}: "connected to master". A wrong
//        token answers "unauthenticated" and the connection stays open for a retry; every other op before
//        a successful hello answers "unauthenticated".
//   {"op":"lobby","id"}             enter the lobby (only outside a room). Answer {"id","ok":true}, then
//                                   one "rooms" event with every listed room, then deltas.
//   {"op":"joinRandom","id","expected":{key: value...},"maxPlayers"?: int}
//        joins an open, visible room of the same version whose properties hold every expected key with an
//        equal value, that has fewer active members than its maximum (and, when maxPlayers is given, that
//        maximum), and where this user is not a member yet; the oldest such room first. Answer "joined"
//        (below, with the id); none: "no-match-found", and the client creates a room.
//   {"op":"create","id","maxPlayers": 1..kRoomMaxPlayers,"visible":bool,"open":bool,
//        "props":{key: value...},"lobbyProps":[key...]}      a new room; the creator is actor 1 and master.
//        lobbyProps (at most 8 keys) are the keys listed with the room in the lobby. Answer "joined".
//   {"op":"rejoin","id","room"}     back into a room where this user is an inactive member, with the same
//                                   actor number; allowed also when the room is closed or invisible.
//                                   Answer "joined"; "not-found" when the room is gone or this user is no
//                                   member of it, "room-full" when every slot is active.
//   {"op":"leave","id","forGood":bool}   leaves the room. forGood false keeps the user as an inactive
//                                   member that may rejoin; true removes it (it can never rejoin that
//                                   room). Answer {"id","ok":true}.
//   {"op":"setRoom","id","open"?:bool,"visible"?:bool}   master only ("permission-denied" otherwise).
//                                   Closed shuts out new joiners only; inactive members may still rejoin.
//                                   Answer {"id","ok":true}; the others get a "room" event.
//   {"op":"setProps","id","props":{key: value...}}   merges the named keys into the room's table (other
//                                   keys keep their values); the others get a "props" event. At most
//                                   kRoomMaxPayloadBytes of props per frame, kRoomMaxTableBytes per room.
//   {"op":"call","id","name","target":"all"|"others","args":[value...],"seal"?:true}
//        a remote call to the other members (a call to "all" runs on the sender itself inside its send,
//        so the server never echoes it). At most kRoomMaxArgs arguments, kRoomMaxPayloadBytes of them.
//        "seal" (master only, room closed): the server fixes the room's roster, the ascending actor
//        numbers of the active members at that moment, once for the room's life, and adds it to this
//        call's events; the sender gets it as {"id","ok":true,"roster":[...]}.
//   {"op":"ping","id"}              answer {"id","ok":true,"time": server ms}. Also the heartbeat.
//   {"op":"subscribe","id","channel"}   chat: the channel of a room where this user is a member (active or
//                                   inactive); "permission-denied" otherwise. Answer {"id","ok":true}.
//   {"op":"publish","id","channel","text"}   chat: text of 1..kChatMaxCodePoints code points to a channel
//                                   this connection subscribed; at most kChatMaxPerSecond a second.
//                                   Answer {"id","ok":true}; every subscriber (the sender too) gets
//                                   "message".
//
// Server → client events (besides answers):
//   "joined": {"id"?,"event":"joined","room","actor","master","maxPlayers","open","visible",
//              "players":[Player...] (ascending actor),"props":{the whole table},"roster"?:[int...]}
//              Player = {"actor": int (1..kRoomMaxActor),"avatar","name","inactive":bool}
//   {"event":"entered","player":Player}        a member joined or rejoined
//   {"event":"left","actor","inactive":bool}   a member left, dropped or timed out (inactive true: it stays
//                                              a member and may rejoin) or left for good (false)
//   {"event":"master","actor"}                 the master changed (0: no active member)
//   {"event":"room","open","visible"}          the master changed the room's flags
//   {"event":"props","props":{changed keys},"sender": actor}
//   {"event":"call","name","args":[...],"sender": actor,"time": server ms,"roster"?:[...]}
//        sender and time are the server's stamp, never taken from the frame. A member's property writes
//        and calls are relayed in the order it sent them, so a property written before a call has
//        reached the receiver when the call is handled.
//   {"event":"rooms","rooms":[{"room","removed":bool,"props":{lobby keys},"players","maxPlayers"}]}
//        lobby deltas: a room appears, changes its count or lobby properties, or is removed (closed,
//        invisible, gone). Listed = open and visible, of the connection's version.
//   {"event":"message","channel","sender": actor,"text"}   chat
//   {"event":"error","error":{...}}            a frame without a usable id
//
// Rules: the server stamps sender and time; "setRoom" and "seal" only from the master: the room's creator,
// and when the master leaves or drops, at once the active member with the lowest actor number; a member
// that comes back (a rejoin) never takes the place back while the master is active. Actor numbers are
// given 1, 2, 3... per room and never reused; computer seats are named kRoomAiIdBase + seat by clients.
// Heartbeat: a connection silent for kRoomSilenceMs is closed and its member turns inactive (the others
// get "left" with inactive true); a client sends "ping" every kRoomHeartbeatMs and treats kRoomSilenceMs
// without any frame from the server as a dead link. A room with no active member for kRoomIdleCloseMs is
// removed. Flood: more than kRoomMaxFramesPerSecond frames in one second of a connection are refused
// ("too-many-requests", not relayed); twice that closes the connection (1008). A frame larger than
// kRoomMaxFrameBytes closes the connection (1009); after kMaxBadFrames bad frames in a row it closes (1008).
//
//   code             meaning (besides section 1's)
//   no-match-found   joinRandom found no room
//   room-full        every slot of the room is active
//   wrong-state      the op does not fit the connection's state (not in a room, already in one, in a room
//                    for lobby, the room not closed for seal, a channel not subscribed)
inline constexpr std::string_view kRoomsVersion = "1";
inline constexpr int kRoomMaxPlayers = 5;
inline constexpr int kRoomMaxActor = 9999;
inline constexpr int kRoomAiIdBase = 10000;
inline constexpr std::size_t kRoomMaxKeyBytes = 64;
inline constexpr std::size_t kRoomMaxNameBytes = 64;
inline constexpr std::size_t kRoomMaxNickCodePoints = 64;
inline constexpr std::size_t kRoomMaxArgs = 32;
inline constexpr std::size_t kRoomMaxPayloadBytes = 64 * 1024;
inline constexpr std::size_t kRoomMaxFrameBytes = kRoomMaxPayloadBytes + 4 * 1024;
inline constexpr std::size_t kRoomMaxTableBytes = 1024 * 1024;
inline constexpr std::size_t kRoomMaxLobbyProps = 8;
inline constexpr int kRoomMaxFramesPerSecond = 1000;
inline constexpr std::int64_t kRoomHeartbeatMs = 2000;
inline constexpr std::int64_t kRoomSilenceMs = 10000;
inline constexpr std::int64_t kRoomIdleCloseMs = 5LL * 60 * 1000;
inline constexpr std::size_t kChatMaxCodePoints = 50;
inline constexpr int kChatMaxPerSecond = 5;
inline constexpr std::string_view kErrNoMatchFound = "no-match-found";
inline constexpr std::string_view kErrRoomFull = "room-full";
inline constexpr std::string_view kErrWrongState = "wrong-state";
inline constexpr std::string_view kRoomsRoute = "/rooms";

}  // namespace mirelo::protocol
