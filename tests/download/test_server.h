#pragma once
// Starts the tests' web server (test_server.py) on 127.0.0.1 with a free
// port, serving a folder over HTTP or, given a certificate, HTTPS; stops it
// when destroyed. Also makes self-signed certificates with the openssl tool.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace px::test {

class TTestServer {
public:
    struct TOptions {
        std::string CertFile;
        std::string KeyFile;
        std::string MaxTls;  // "1.2" to cap the server's TLS version
    };

    TTestServer(const std::string& root, const TOptions& options = {}) {
        // A proxy set for the desktop must not carry the tests' requests.
        setenv("no_proxy", "127.0.0.1", 1);
        std::vector<std::string> args = {"python3", PARVEX_TEST_SERVER, root};
        if (!options.CertFile.empty()) {
            args.insert(args.end(), {"--cert", options.CertFile, "--key", options.KeyFile});
            if (!options.MaxTls.empty()) args.insert(args.end(), {"--max-tls", options.MaxTls});
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // The first line is the port.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        close(out[0]);
        port_ = std::atoi(line.c_str());
    }

    ~TTestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    TTestServer(const TTestServer&) = delete;
    TTestServer& operator=(const TTestServer&) = delete;

    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    // "127.0.0.1:<port>", a host as the settings would store it.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A self-signed certificate for `altName` (e.g. "IP:127.0.0.1") written as
// dir/<stem>.crt and dir/<stem>.key; false when the tool fails.
inline bool MakeCertificate(const std::string& dir, const std::string& stem, const std::string& altName) {
    const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                            "-subj /CN=parvex-test -addext subjectAltName=" + altName + " -keyout '" + dir + "/" +
                            stem + ".key' -out '" + dir + "/" + stem + ".crt' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace px::test
