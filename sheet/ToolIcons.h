#pragma once
// The pictures of the tool bar buttons and of the window, drawn by the program.
#include <QIcon>
#include <QString>

// "nouveau", "ouvrir", "sauver", "quitter", "imprimer", "apercu", "choisir", "quelor".
QIcon ToolIcon(const QString& name);
QIcon AppIcon();
// The picture of a sheet file (.mst), for the file managers.
QIcon DocumentIcon();
