#pragma once
// The document associations of the registry's classes root given to the desktop: for each ".ext"
// naming a class whose "Shell\Open\command" is set, a desktop entry, a MIME type for the extension
// and the default application for that type, taken away when the association goes. The entry is
// a menu entry when the class has a sub-key "Desktop Entry", whose values "Name", "GenericName",
// "Comment", "Categories" and "StartupWMClass" it takes; without it the entry only opens the
// documents and is not shown. Its Exec line follows the desktop entry rules, and starts through sh
// a program whose path holds a "%", which GLib would otherwise look for under its escaped name.
// Pictures go into the user's icon theme (hicolor): the program's for the entry, the one that
// "DefaultIcon" names for the documents, each of them the named file when it is a picture (PNG,
// SVG, XPM) or else a picture beside it, the file's name followed by ".svg" or ".png"; one stands
// for the other when only one is found.
#include "platform/Registry.h"

#include <string>

namespace install {

// Brings the desktop in line with the associations of the store, as far as it can, without a
// message: each file is written once, and only when its content changes, those of associations
// that went are removed, and each of the desktop's caches that changed is updated once, at the
// end. The files of an association that could not be written, as the end of a French sentence
// ("le fichier <path> n'a pu être écrit"); empty when every one was.
std::string SyncDesktop(const platform::RegistryContent& store);

} // namespace install
