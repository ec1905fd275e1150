// The test web server (web_echo_server.py) as a child process on 127.0.0.1,
// killed when the object goes. port() is 0 when it did not start.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace platform_test {

// Forks python3 on the server script and takes the port from the first line it prints, read
// through a pipe. The constructor blocks on that read, so the port is known when it returns; the
// destructor ends the child and reaps it.
inline const std::filesystem::path kServerScript =
    std::filesystem::path(KESTRUN_SOURCE_ASSETS).parent_path() / "tests" / "platform" / "web_echo_server.py";

class EchoServer {
  public:
    explicit EchoServer(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> all = {"python3", kServerScript.string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            // Reached only if exec failed; _exit skips the exit handlers and stdio buffers copied
            // from the parent.
            _exit(127);
        }
        // While the parent held this end open, a child that died silently would never produce end
        // of file.
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[64] = {};
        if (lines && std::fgets(line, sizeof line, lines)) port_ = std::atoi(line);
        if (lines) std::fclose(lines);
    }
    ~EchoServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace platform_test
