// mirelo-server: runs the server (serve) and inspects or changes a data folder by hand (push, config,
// world, user, outbox). See server/README.md for examples.
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Server.h"
#include "server/Store.h"
#include "server/Tree.h"
#include "server/WsClient.h"

namespace {

using nlohmann::json;

// Returns the exit status for wrong usage, so a command can end with "return Usage()"; failures
// while running give 1 instead.
int Usage() {
    std::cerr << "usage:\n"
                 "  mirelo-server serve [--listen 127.0.0.1:8080] [--data DIR] [--identity-pages on]\n"
                 "                      [--trusted-proxy ADDRESS [--proxy-header X-Forwarded-For]]\n"
                 "  mirelo-server push --title T --link URL [--uid UID] [--data DIR]\n"
                 "  mirelo-server config get KEY [--data DIR]\n"
                 "  mirelo-server config set KEY VALUE [--data DIR]\n"
                 "  mirelo-server world [--data DIR]\n"
                 "  mirelo-server user show UID [--data DIR]\n"
                 "  mirelo-server outbox [--data DIR]\n";
    return 2;
}

// The command and its operands go to words in order; flags are stored without their leading "--".
struct Args {
    std::vector<std::string> words;
    std::map<std::string, std::string> flags;
};

// Each flag takes the next argument whatever it looks like, so "--uid --data" sets uid to
// "--data". Flags may stand before or after the words, and a repeated one keeps its last value.
// True guarantees at least one word, which main relies on when it reads words[0].
bool Parse(int argc, char** argv, Args* args) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc)
                return false;
            args->flags[a.substr(2)] = argv[++i];
        } else {
            args->words.push_back(a);
        }
    }
    return !args->words.empty();
}

// The fallback is for an absent flag only; one given as an empty string stays empty.
std::string Flag(const Args& a, const std::string& name, const std::string& fallback = "") {
    auto it = a.flags.find(name);
    return it == a.flags.end() ? fallback : it->second;
}

// A missing or unreadable file gives an empty string, which Push takes as no server to call.
std::string ReadLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Rebuilds one branch from rows that each hold a full path and a JSON value. The range picks the
// prefix itself and everything below it, because '0' is the character right after '/': for "w" it
// takes "w/x" but not "w2". Unlike LIKE, it gives no special meaning to wildcard characters in the
// prefix.
json Subtree(mirelo::Store& store, const std::string& prefix) {
    json root = json::object();
    auto st = store.Prepare("SELECT path, value FROM tree WHERE path=?1 OR (path>=?1||'/' AND path<?1||'0')");
    st.Bind(1, prefix);
    mirelo::tree::Path path;
    mirelo::tree::Error err;
    while (st.Step()) {
        // A row whose path does not parse is left out rather than ending the command.
        if (!mirelo::tree::ParsePath(st.Text(0), &path, &err))
            continue;
        mirelo::tree::SetAt(root, path, json::parse(st.Text(1), nullptr, false));
    }
    mirelo::tree::Path wanted;
    mirelo::tree::ParsePath(prefix, &wanted, &err);
    // root was filled with full paths, so the prefix still has to be walked down. The node is
    // copied on return because root is local; an absent branch gives null.
    const json* node = mirelo::tree::Find(root, wanted);
    return node ? *node : json();
}

int Serve(const Args& a, const std::filesystem::path& dataDir) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);  // the server's threads inherit the mask; sigwait below
    mirelo::ServerOptions options;
    options.listen = Flag(a, "listen", "127.0.0.1:8080");
    options.dataDir = dataDir;
    // The identity pages let anyone sign in as any subject: a standalone server serves them only when told.
    std::string pages = Flag(a, "identity-pages", "off");
    // A misspelt value is refused instead of being taken as "off".
    if (pages != "on" && pages != "off")
        return Usage();
    options.identityPages = pages == "on" ? mirelo::IdentityPages::Served : mirelo::IdentityPages::Off;
    options.trustedProxy = Flag(a, "trusted-proxy");
    // Without the flag, the default already in ServerOptions is kept.
    options.proxyHeader = Flag(a, "proxy-header", options.proxyHeader);
    std::string error;
    auto server = mirelo::Server::Start(options, &error);
    if (!server) {
        std::cerr << "mirelo-server: " << error << std::endl;
        return 1;
    }
    // endl flushes, so a program reading this output through a pipe gets the address at once.
    std::cout << "listening on " << server->BaseUrl() << std::endl;
    int sig = 0;
    // The main thread waits here while the server's own threads work. Both signals stay blocked
    // afterwards, so a second Ctrl+C cannot cut Stop short.
    sigwait(&set, &sig);
    server->Stop();
    return 0;
}

// Tries a running server first, found through the port and token files in the data folder, and
// otherwise writes the message to the database. Only the title is required; an absent link or uid
// is passed on as an empty string.
int Push(const Args& a, const std::filesystem::path& dataDir) {
    std::string title = Flag(a, "title"), link = Flag(a, "link"), uid = Flag(a, "uid");
    if (title.empty())
        return Usage();
    std::string port = ReadLine(dataDir / "server.port");
    std::string token = ReadLine(dataDir / "admin.token");
    if (!port.empty() && !token.empty()) {
        // Invalid UTF-8 from the command line is replaced, since dump would otherwise throw. If
        // nothing answers on that port, the status is 0 and the message goes to the database
        // below.
        auto res = mirelo::HttpRequest("POST", "127.0.0.1", std::atoi(port.c_str()), "/admin/push",
                                       json({{"title", title}, {"link", link}, {"uid", uid}})
                                           .dump(-1, ' ', false, json::error_handler_t::replace),
                                       {{"Authorization", "Bearer " + token}});
        if (res.status == 200) {
            std::cout << "delivered to " << json::parse(res.body, nullptr, false).value("delivered", 0)
                      << " connection(s)" << std::endl;
            return 0;
        }
    }
    // No server running: keep it for the clients that connect within a day.
    mirelo::Store store(dataDir / "mirelo.sqlite");
    // The temporary statement lives until the end of this whole expression, so the chained binds
    // and Run act on the same handle. at_ms is wall-clock milliseconds since the Unix epoch.
    store.Prepare("INSERT INTO push_messages(title,link,uid,at_ms) VALUES(?,?,?,?)")
        .Bind(1, title)
        .Bind(2, link)
        .Bind(3, uid)
        .Bind(4, std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count())
        .Run();
    std::cout << "no server running: kept for clients that connect within a day" << std::endl;
    return 0;
}

// words holds "config", the action, the key and, for set, the value.
int Config(const Args& a, const std::filesystem::path& dataDir) {
    static const std::vector<std::string> keys = {"bonusword_thisweek", "facebook_sharepage",
                                                  "cur_app_version"};
    if (a.words.size() < 3)
        return Usage();
    const std::string& key = a.words[2];
    // Checked before the store is opened, because opening creates a missing database file and a
    // mistyped key should not leave one behind.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        std::cerr << "unknown key; known: bonusword_thisweek, facebook_sharepage, cur_app_version"
                  << std::endl;
        return 2;
    }
    mirelo::Store store(dataDir / "mirelo.sqlite");
    // "(default)" means that no value is stored for the key.
    if (a.words[1] == "get") {
        auto v = store.GetConfig(key);
        std::cout << (v ? *v : std::string("(default)")) << std::endl;
        return 0;
    }
    // Exactly four words: a value with spaces must be quoted in the shell, or it splits into more
    // words and ends in the usage text.
    if (a.words[1] == "set" && a.words.size() == 4) {
        store.PutConfig(key, a.words[3]);
        std::cout << key << " = " << a.words[3] << std::endl;
        return 0;
    }
    return Usage();
}

int User(const Args& a, const std::filesystem::path& dataDir) {
    if (a.words.size() != 3 || a.words[1] != "show")
        return Usage();
    const std::string& uid = a.words[2];
    // Letters and digits only, so the id cannot contain '/' and "data/" + uid below names exactly
    // one user's branch.
    if (uid.empty() ||
        uid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
            std::string::npos) {
        std::cerr << "a user id is made of letters and digits" << std::endl;
        return 2;
    }
    mirelo::Store store(dataDir / "mirelo.sqlite");
    auto st = store.Prepare("SELECT email, email_verified, anonymous, created_ms FROM users WHERE uid=?");
    st.Bind(1, uid);
    // An unknown user gives 1, while a malformed id above gives 2, so scripts can tell them apart.
    if (!st.Step()) {
        std::cerr << "no such user" << std::endl;
        return 1;
    }
    // A NULL email is shown as JSON null, which keeps it distinct from an empty string.
    json out = {{"uid", uid},
                {"email", st.IsNull(0) ? json() : json(st.Text(0))},
                {"emailVerified", st.Int(1) != 0},
                {"isAnonymous", st.Int(2) != 0},
                {"createdMs", st.Int(3)},
                {"providers", json::array()}};
    auto cs = store.Prepare("SELECT provider FROM credentials WHERE uid=?");
    cs.Bind(1, uid);
    while (cs.Step())
        out["providers"].push_back(cs.Text(0));
    auto ss = store.Prepare("SELECT json FROM user_state WHERE uid=?");
    ss.Bind(1, uid);
    // commandState appears only when the user has a row here, whereas "data" is always present and
    // is null when nothing is stored.
    if (ss.Step())
        out["commandState"] = json::parse(ss.Text(0), nullptr, false);
    out["data"] = Subtree(store, "data/" + uid);
    std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, &a))
        return Usage();
    // The default folder is relative to the current directory, so commands must be run from the
    // same place as the server or be given --data.
    std::filesystem::path dataDir = Flag(a, "data", "mirelo-data");
    const std::string& cmd = a.words[0];
    // Store throws when it cannot open the file or a statement fails; here that becomes one line
    // on stderr and exit status 1.
    try {
        if (cmd == "serve")
            return Serve(a, dataDir);
        if (cmd == "push")
            return Push(a, dataDir);
        if (cmd == "config")
            return Config(a, dataDir);
        if (cmd == "user")
            return User(a, dataDir);
        if (cmd == "world") {
            mirelo::Store store(dataDir / "mirelo.sqlite");
            // Dump rather than the library's own dump, so keys print in the order clients see.
            std::cout << mirelo::tree::Dump(Subtree(store, "w")) << std::endl;
            return 0;
        }
        if (cmd == "outbox") {
            mirelo::Store store(dataDir / "mirelo.sqlite");
            // Lists mails oldest id first, with the path of each mail's file rather than its
            // content.
            auto st = store.Prepare("SELECT at_ms, kind, to_masked, file FROM mail_outbox ORDER BY id");
            while (st.Step())
                std::cout << st.Int(0) << "  " << st.Text(1) << "  " << st.Text(2) << "  "
                          << (dataDir / "outbox" / st.Text(3)).string() << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "mirelo-server: " << e.what() << std::endl;
        return 1;
    }
    // Reached when no command matched, so an unknown word prints the usage and exits with 2.
    return Usage();
}
