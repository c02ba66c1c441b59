#pragma once
// Shared by the tests: temporary folders, files of bytes, the scripted dialog service installed
// for one test.
#include "platform/ScriptedDialogService.h"

#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// A fresh folder, removed with its content at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Installs a scripted dialog service for the scope; an unexpected prompt fails the test, and so
// does a scripted answer left unused at the end.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    platform::ScriptedDialogService* operator->() { return &service_; }
    platform::ScriptedDialogService& operator*() { return service_; }

private:
    platform::ScriptedDialogService service_;
    platform::DialogService* previous_;
};

} // namespace testing_support
