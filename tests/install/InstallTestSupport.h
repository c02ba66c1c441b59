#pragma once
// What the installer's tests share: the desktop's folders and the home pointed at a temporary
// folder, the current folder changed for a scope, files with permission bits.
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <sys/stat.h>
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

} // namespace install_tests
