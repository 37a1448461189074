#include "scriptcompiler/QsMsgsInternal.h"

#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/QscXMLConditional.h"
#include "scriptcompiler/QscXMLParser.h"
#include "scriptcompiler/QscXMLTag.h"

#include <cstdio>
#include <map>

namespace {

constexpr size_t kMaxPath = 255;

struct Tables {
    bool loaded = false;
    char16string errorFilePath;
    std::map<int, char16string> errorMessages;
    std::map<int, char16string> fields;
    std::map<char16string, char16string> objects; // lower-case name -> name as written
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

bool Lookup(const std::map<int, char16string>& table, int number, const char* fallback, char16string& out) {
    QsMsgsInternal::LoadMessages(nullptr);
    auto it = table.find(number);
    if (it != table.end()) {
        out = it->second;
        return true;
    }
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fallback, number);
    out = QsWide(buffer);
    return false;
}

} // namespace

void QsMsgsInternal::SetErrorFilePath(const unsigned short* path) {
    char16string& stored = GetTables().errorFilePath;
    stored = path ? char16string(path).substr(0, kMaxPath) : char16string();
}

bool QsMsgsInternal::IsLoaded() {
    return GetTables().loaded;
}

void QsMsgsInternal::LoadMessages(const unsigned short* text) {
    Tables& tables = GetTables();
    if (tables.loaded)
        return;
    tables.loaded = true;
    char16string source = text ? char16string(text) : QscReadFile(tables.errorFilePath.c_str(), 0);
    if (source.empty())
        return;
    QscXMLParser parser;
    parser.StartParse(source, true);
    QscXMLConditional conditional;
    QscXMLTag tag;
    const char16string idName = QsWide("id");
    const char16string textName = QsWide("text");
    const char16string error = QsWide("error");
    const char16string field = QsWide("field");
    const char16string object = QsWide("object");
    while (parser.GetNext(tag) == QscXMLParser::kOk) {
        if (!conditional.Check(tag) || tag.kind != QscXMLTag::kElement)
            continue;
        if (tag.name == error || tag.name == field) {
            const unsigned short* message = tag.GetAttr(textName.c_str());
            int id = 0;
            if (message && tag.GetIntAttr(idName.c_str(), &id))
                (tag.name == error ? tables.errorMessages : tables.fields).emplace(id, message);
        } else if (tag.name == object) {
            if (const unsigned short* name = tag.GetAttr(idName.c_str()))
                tables.objects.emplace(QsFoldCase(name), name);
        }
    }
}

void QsMsgsInternal::Unload() {
    Tables& tables = GetTables();
    tables.loaded = false;
    tables.errorMessages.clear();
    tables.fields.clear();
    tables.objects.clear();
}

bool QsMsgsInternal::GetErrorMessage(int number, char16string& out) {
    return Lookup(GetTables().errorMessages, number, "Unknown error ID #%04d", out);
}

char16string QsMsgsInternal::GetErrorMessage(int number) {
    char16string out;
    GetErrorMessage(number, out);
    return out;
}

bool QsMsgsInternal::GetFieldText(int number, char16string& out) {
    return Lookup(GetTables().fields, number, "Unknown field ID #%03d", out);
}

char16string QsMsgsInternal::GetFieldText(int number) {
    char16string out;
    GetFieldText(number, out);
    return out;
}

void QsMsgsInternal::ConvertNewlinesInText(char16string& text) {
    char16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    text.swap(out);
}

bool QsMsgsInternal::CheckIdentifierForConflict(const unsigned short* name, char16string& proper) {
    LoadMessages(nullptr);
    if (!name)
        return false;
    auto it = GetTables().objects.find(QsFoldCase(name));
    if (it == GetTables().objects.end() || it->second == name)
        return false;
    proper = it->second;
    return true;
}
