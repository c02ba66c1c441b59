#pragma once
// The search box of the chooser and of the database editor: one box, one rule (part of a name,
// accents and case aside, NameSearch).
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QWidget;

// The box "EditRecherche" and its label "&Rechercher :" (Alt+R), room for its whole placeholder.
QLineEdit* MakeSearchBox(QWidget* parent, QLabel** label);
// Room in a box for its whole placeholder, whatever the font.
void FitPlaceholder(QLineEdit& box);
// What the box searches, in the data's code page; none when it holds a letter that no name can
// hold (outside the code page): then no name matches.
std::optional<std::string> SearchedText(const QLineEdit& box);
