#pragma once
// The structure check a compiled help file passes before chmlib may read it.
//
// chmlib trusts the file: it divides by the window size, the reset block
// count and the frame length it reads from it, sizes stack buffers by the
// directory's block length, follows the directory's block chain and index
// wherever they point, and copies compressed frames of whatever length the
// reset table gives into a fixed buffer. A damaged or hostile help file
// (a language pack may bring its own) would crash it or loop it forever.
// This check reads the same fields with bounds of its own and accepts only
// a file whose every field chmlib relies on is in range, so that what
// chmlib then sees is a well-formed archive.
#include <cstdint>
#include <string_view>

namespace px {

enum class THelpFault {
    None,
    Header,         // not an archive, or a header field out of range
    Directory,      // a directory block outside the file, or malformed
    DirectoryLoop,  // the listing chain or the index comes back on itself
    Object,         // an object lies outside its section
    Compression,    // the compressor's window, reset interval or count
    ResetTable,     // the frame table: short, out of order, frames too long
};

// Checks the whole file's bytes; THelpFault::None when chmlib may read it.
THelpFault CheckHelpArchive(std::string_view file);

}  // namespace px
