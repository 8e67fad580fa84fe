#pragma once

#include <string>
#include <string_view>

// The folder of the program's executable (UTF-8), where everything that lies beside the program
// is found: the pointer pictures, the skin, the sample images.
namespace Folders {

// The program folder without a trailing separator (a root keeps its own).
std::string ProgramFolder();

// The full path of a file or folder beside the program, e.g. BesideProgram(HandPointerFile); "/"
// in relativePath becomes the system's separator.
std::string BesideProgram(std::string_view relativePath);

// Tests point the program at a folder of their own; empty text restores the executable's folder.
void SetProgramFolderOverride(std::string_view folder);

// The folder of the running executable, links followed (platform/<system>/ProgramFolder.cpp).
std::string ExecutableFolder();

// What lies beside the program, relative to its folder.
inline constexpr std::string_view HandPointerFile = "HAND-M.CUR"; // the pointer over push buttons
inline constexpr std::string_view DragIconFile = "drag.ico";      // the pointer while rows are dragged
inline constexpr std::string_view SkinFile = "x/o.cjs";           // its presence alone turns skinning on
inline constexpr std::string_view SamplesFolder = "Samples";

} // namespace Folders
