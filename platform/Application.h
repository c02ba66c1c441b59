#pragma once
// What both programs do once at start: French texts for Qt's own dialogs, the application title.
#include <QApplication>
#include <string>

namespace platform {

void InitApplication(QApplication& app, const std::string& title);

} // namespace platform
