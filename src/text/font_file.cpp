/*
 * Lets FreeType read font files through a std::ifstream and describes the faces found in them.
 * OpenFontFace hands FreeType a heap-allocated stream whose callbacks read on demand and finally
 * free it. DescribeFontFile opens face 0 to learn how many there are, then visits each index. A
 * face must be destroyed before the library it was opened with, which would otherwise take the
 * face down with it.
 */
#include "text/font_file.h"

#include <filesystem>
#include <fstream>

#include FT_TRUETYPE_TABLES_H

namespace velior {
namespace {

// OS/2 usWidthClass 1 to 9 as percent of the normal width.
constexpr int kWidthPercent[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};

// The stream FreeType reads the file through; freed by FreeType's close call.
struct FileStream {
    std::ifstream file;
    // FreeType keeps a pointer to this record while the face is open, so the object must stay at
    // one address.
    FT_StreamRec record{};
};

unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* opened = static_cast<FileStream*>(stream->descriptor.pointer);
    // A read that ran into the end leaves the fail bit set, and seekg would then do nothing.
    opened->file.clear();
    opened->file.seekg(static_cast<std::streamoff>(offset));
    // A read of 0 bytes is a seek: 0 tells FreeType it went well.
    if (count == 0) return opened->file ? 0 : 1;
    opened->file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    // A count below the one asked for is how FreeType learns that the read failed or met the end.
    return static_cast<unsigned long>(opened->file.gcount());
}

void CloseStream(FT_Stream stream)
{
    // This frees the record that stream points to as well, so stream must not be used afterwards.
    delete static_cast<FileStream*>(stream->descriptor.pointer);
}

}  // namespace

FreetypeLibrary MakeFreetypeLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return FreetypeLibrary(library);
}

FreetypeFace OpenFontFace(FT_Library library, const std::string& path, int index)
{
    auto opened = std::make_unique<FileStream>();
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    opened->file.open(file, std::ios::binary);
    if (!opened->file) return nullptr;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return nullptr;
    opened->record.size = static_cast<unsigned long>(size);
    // The way back from the C callbacks to the C++ object.
    opened->record.descriptor.pointer = opened.get();
    opened->record.read = ReadStream;
    opened->record.close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &opened->record;
    FT_Face face = nullptr;
    // From here FreeType owns the stream: its close call frees it, whether or not the face opens.
    opened.release();
    if (FT_Open_Face(library, &args, index, &face) != 0) return nullptr;
    return FreetypeFace(face);
}

std::vector<InstalledFont> DescribeFontFile(FT_Library library, const std::string& path)
{
    std::vector<InstalledFont> faces;
    FreetypeFace first = OpenFontFace(library, path, 0);
    const long count = first ? first->num_faces : 0;
    for (long index = 0; index < count; ++index) {
        // Face 0 is already open and is moved in, not opened twice; every other face gets a stream
        // of its own.
        FreetypeFace face = index == 0 ? std::move(first) : OpenFontFace(library, path, static_cast<int>(index));
        // A face that is skipped does not stop the rest, and later ones keep their number in the
        // file, which OpenFontFace needs.
        if (!face || !FT_IS_SCALABLE(face.get()) || !face->family_name) continue;
        InstalledFont font;
        font.family = face->family_name;
        font.style = face->style_name ? face->style_name : "";
        font.file = path;
        font.index = static_cast<int>(index);
        font.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        font.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? kBoldWeight : kRegularWeight;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2))) {
            // The style flag's 400 or 700 stands when the table's value is out of range: a weight
            // class of 5 is ignored.
            if (os2->usWeightClass >= 100 && os2->usWeightClass <= 900) font.weight = os2->usWeightClass;
            // Class 3 takes entry 2, 75 percent; a class outside 1 to 9 leaves the width at 100.
            if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) font.width = kWidthPercent[os2->usWidthClass - 1];
        }
        faces.push_back(std::move(font));
    }
    return faces;
}

}  // namespace velior
