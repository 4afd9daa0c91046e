// The package around a workbook's cells: where its parts are
// ([Content_Types].xml, the relationships of _rels/.rels and
// xl/_rels/workbook.xml.rels) and its sheets in order (xl/workbook.xml).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/result.h"

namespace quenlay::checker {

class ZipArchive;

struct SheetEntry {
  std::string Name;    // UTF-8, as the workbook spells it
  std::string Part;    // the zip's part of its cells; empty when no relationship names one
  bool Chart = false;  // a chart sheet, which has no cells
};

struct Package {
  std::vector<SheetEntry> Sheets;  // at least one
  bool Dates1904 = false;          // day 0 is 1904-01-01, as old Mac workbooks count
  std::string StylesPart;          // xl/styles.xml unless the relationships say otherwise
  std::string StringsPart;         // xl/sharedStrings.xml unless they say otherwise
};

// Reads the package of an open zip. Fails when it holds no workbook, when a
// part is damaged, and beyond workbook_limits::kMaxSheets,
// kMaxRelationships or kMaxNameBytes.
Result<Package> ReadPackage(ZipArchive& zip);

// The part a relationship's target names, from the part it belongs to:
// "worksheets/sheet1.xml" from xl/workbook.xml is xl/worksheets/sheet1.xml,
// "/xl/styles.xml" is from the root, ".." goes up a folder.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

// The relationships part of a part: xl/_rels/workbook.xml.rels for
// xl/workbook.xml.
std::string RelationshipsOf(std::string_view part);

}  // namespace quenlay::checker
