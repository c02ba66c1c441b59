#pragma once
// What an import does with a name already there: takes the file's in its place, keeps both (the
// new one renamed "Nom (2)"), or leaves the one there alone. Asked by TFormImport, done by the
// importers of common/ and encounters/.
namespace platform {

enum class SameName { Replace, KeepBoth, Ignore };

} // namespace platform
