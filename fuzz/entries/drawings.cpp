// Drawing files of every kind that kep imports.
#include <memory>

#include "cad/drawing_content.h"
#include "cad/dxf_convert.h"
#include "cad/excellon_convert.h"
#include "cad/gerber_convert.h"
#include "cad/iges_convert.h"
#include "cad/nc_convert.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"

namespace kep::fuzz {
namespace {

std::unique_ptr<CCADConvert> Converter(int kind) {
    switch (kind) {
    case 0: return std::make_unique<CDXFConvert>();
    case 1: return std::make_unique<CIGESConvert>();
    case 2: return std::make_unique<CNCConvert>();
    case 3: return std::make_unique<CExcellonConvert>();
    default: return std::make_unique<CGerberConvert>();
    }
}

}  // namespace

void ReadDrawings(Input input) {
    // The low bit chooses between the two imports, into the list and into the record store.
    const auto [reader, rest] = Choose(input, 10);
    const std::unique_ptr<CCADConvert> converter = Converter(reader / 2);
    const auto file = AsFile(rest, "drawing");
    // A file whose name says nothing is told by its first lines.
    (void)ContentOf(file);
    if (!converter->OpenToRead(file))
        return;
    if (reader % 2 == 0) {
        converter->Import();
        converter->DoAlign();
        converter->Sort(true);
    } else {
        converter->Import1();
    }
    converter->Close();
}

}  // namespace kep::fuzz
