// What an input is, told from its first bytes, whatever its name says.
#pragma once

#include <string_view>

namespace quenlay::checker {

enum class InputKind {
  Text,      // a list or CSV/TSV text, in UTF-8, GBK or UTF-16
  Workbook,  // a zip file, as a workbook (.xlsx) is
  // Files quenlay-check does not read, each told by name with what to do:
  OldExcel,           // an Excel 97-2003 workbook (.xls), an OLE compound file
  EncryptedWorkbook,  // a workbook with a password to open it: an OLE compound file holding the encrypted package
  OtherCompoundFile,  // another OLE compound file (an old Word document, say)
  OpenDocument,       // an OpenDocument spreadsheet (.ods), a zip file
  Gnumeric,           // a Gnumeric workbook (.gnumeric), gzip-compressed XML
  Gzip,               // another gzip-compressed file
};

// `firstBytes` are the first bytes of the input (as many as were read at
// once, which may be fewer than a file has); `name` is the name it is
// shown by.
InputKind KindOfInput(std::string_view firstBytes, std::string_view name);

}  // namespace quenlay::checker
