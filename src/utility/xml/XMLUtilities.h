#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/CString.h"

#include <cstddef>

class XMLTag;

// Loading, encoding detection, escaping and unescaping for the configuration XML reader.
class XMLUtilities {
public:
    enum XMLENCODING {
        kSystemMultibyte = 0,
        kUTF8 = 1,
        kUTF16BigEndian = 2,
        kUTF16LittleEndian = 3,
    };
    enum LoadFlags {
        kWriteResourceToPath = 1, // a resource used in place of the file is also written there
        kCreateParentFolders = 2, // ... after creating the missing folders above it
    };
    struct Entity {
        const char16_t* name;
        unsigned short ch;
    };
    static const Entity gXMLEntities[5];

    // The file at path (whole, or bytes start to end when start is not -1), else the built-in
    // resource id; decoded by its byte-order mark and XML declaration into a new zero-terminated
    // UTF-16 text (new[]) that the caller owns. False, and no text, when nothing could be loaded
    // or the bytes give no text.
    static bool LoadFileOrResource(const unsigned short* path, int resourceID, unsigned short*& text,
                                   int flags, long start, long end);
    // A new zero-terminated text (new[]), or none when a multibyte or UTF-8 conversion fails or
    // gives nothing.
    static unsigned short* ConvertFileToWide(int encoding, const char* bytes, size_t length);
    // A byte-order mark, when present, is skipped and decides over encoding.
    static bool ConvertFileBufferToWide(const char* bytes, size_t length, CString& out, int encoding);
    // Reads the encoding attribute of a leading XML declaration; true when it has one. UTF-8,
    // ISO-8859-1 and Shift_JIS change encoding; other values leave it.
    static bool CheckXMLDeclaration(const char* bytes, size_t length, int& encoding);
    // Appends the text with the five entities written as references, CR LF as LF, and the C0
    // and C1 controls other than tab, LF, CR and U+0085 dropped.
    static void EscapeXML(const unsigned short* text, CString& out);
    // Resolves character references and the five entities in place, in one pass and in time
    // linear in the text; anything else, a number beyond Unicode included, keeps its "&".
    static void UnescapeXML(CString& text);
    // The tag as XML text, for error messages.
    static CString XMLTagToString(const XMLTag& tag);
    // Appends folder/name for each ".xml" file of the folder; a missing folder is created and
    // gives false.
    static bool GetDirectoryList(const CString& folder, CStringArray& list);
    // Creates every missing folder named by the text before each "/" after the first.
    static void MakeDirectories(const CString& path);
};
