#pragma once
// What the installer's tests share: the desktop's folders and the home pointed at a temporary
// folder, the current folder changed for a scope, files with permission bits, the desktop's
// readers of desktop entries.
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <map>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace install_tests {

// Sets an environment variable for the scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value)
        : name_(name)
    {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        qputenv(name, QByteArray::fromStdString(value));
    }
    ScopedEnv(const char* name, std::nullptr_t)
        : name_(name)
    {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// HOME, XDG_DATA_HOME and XDG_CONFIG_HOME inside a temporary folder.
class DesktopSandbox {
public:
    DesktopSandbox()
        : home_(dir_.path() + "/home")
        , data_(dir_.path() + "/data")
        , config_(dir_.path() + "/config")
        , homeEnv_("HOME", home_)
        , dataEnv_("XDG_DATA_HOME", data_)
        , configEnv_("XDG_CONFIG_HOME", config_)
    {
        std::filesystem::create_directories(home_);
    }
    const std::string& home() const { return home_; }
    const std::string& data() const { return data_; }
    const std::string& config() const { return config_; }
    std::string registryFile() const { return data_ + "/quelor/registre.ini"; }

private:
    testing_support::TempDir dir_;
    std::string home_, data_, config_;
    ScopedEnv homeEnv_, dataEnv_, configEnv_;
};

class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder)
        : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
};

inline void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    testing_support::WriteBytes(path, bytes);
    ::chmod(path.c_str(), mode);
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The lines as a file of the installer: Windows-1252, CR LF.
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// How many times each file of the watched folders was put in place (renamed over or written and
// closed), as the desktop sees them change. The folders must exist when it starts.
class FileReplacements {
public:
    explicit FileReplacements(const std::vector<std::string>& folders)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const std::string& folder : folders) {
            const int watch = ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
            if (watch >= 0) folders_[watch] = folder;
        }
    }
    ~FileReplacements() { ::close(fd_); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool watching(std::size_t folders) const { return fd_ >= 0 && folders_.size() == folders; }
    // The count of a file (its full path) since the last call, which starts a new count.
    std::map<std::string, int> take()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Temporary files are hidden: only the files themselves count.
                if (event->len > 0 && event->name[0] != '.' && folders_.count(event->wd))
                    ++counts_[folders_[event->wd] + "/" + event->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        std::map<std::string, int> counts;
        counts.swap(counts_);
        return counts;
    }

private:
    int fd_;
    std::map<int, std::string> folders_;
    std::map<std::string, int> counts_;
};

// Programs of those names on the PATH for the scope, each of which writes its name and its
// arguments as one line into `log` and does nothing else.
class LoggedPrograms {
public:
    LoggedPrograms(const std::string& folder, const std::vector<std::string>& names, const std::string& log)
        : path_("PATH", folder + ":" + qEnvironmentVariable("PATH").toStdString())
    {
        std::filesystem::create_directories(folder);
        for (const std::string& name : names) {
            const std::string program = folder + "/" + name;
            testing_support::WriteBytes(program, "#!/bin/sh\necho \"" + name + " $*\" >> '" + log + "'\n");
            ::chmod(program.c_str(), 0755);
        }
    }

private:
    ScopedEnv path_;
};

// A PNG picture of that size, of one colour.
inline void WritePicture(const std::string& path, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x20, 0x20));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

// What desktop-file-validate says of a desktop entry: empty when it finds nothing to say.
inline std::string DesktopEntryFaults(const std::string& path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) return "desktop-file-validate is missing (package desktop-file-utils)";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {QString::fromStdString(path)});
    if (!process.waitForFinished(60000)) return "desktop-file-validate did not end";
    const std::string said = process.readAll().toStdString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "exit " + std::to_string(process.exitCode()) + ": " + said;
    return said;
}

// A program that writes into `record` its own path and then each of its arguments, one a line.
inline std::string ArgumentsRecorder(const std::string& record)
{
    return "#!/bin/sh\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + record
        + "'\n";
}

// What gio, GLib's own reader of desktop entries, makes of them: runs "gio <args>" and waits for
// it and for every process it started, the launched program included, as their parent of last
// resort, so that whatever the program does is done on return. Gives "" when gio ended with 0,
// otherwise what it said. Without a session bus, so that nothing outlives the run.
inline std::string RunGio(const std::vector<std::string>& args)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) return "gio is missing";
    testing_support::TempDir scratch;
    const std::string said = scratch.file("said");
    // Built before the fork: the child only calls what is safe there.
    std::vector<std::string> argv{gio.toStdString()}, env;
    argv.insert(argv.end(), args.begin(), args.end());
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool dropped = entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0
            || entry.rfind("WAYLAND_DISPLAY=", 0) == 0;
        if (!dropped) env.push_back(entry);
    }
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + scratch.file("no-bus"));
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t reaper = ::fork();
    if (reaper < 0) return "no fork";
    if (reaper == 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execve(argp[0], argp.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) ::_exit(126);
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) { }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
    int status = 0;
    if (::waitpid(reaper, &status, 0) != reaper || !WIFEXITED(status)) return "gio did not end";
    if (WEXITSTATUS(status) == 0) return {};
    return "exit " + std::to_string(WEXITSTATUS(status)) + ": " + testing_support::ReadBytes(said);
}

} // namespace install_tests
