#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsKeywords.h"

#include <memory>
#include <unordered_map>
#include <vector>

// The built-in movie-clip properties by number, found by name without regard to letter case.
class QsProperties {
public:
    static QsProperties& GetInstance();
    static void Shutdown();

    int LookupProperty(const char16string& name) const;
    bool PropertyWriteOK(int number) const;
    const char16string& GetPropertyVariable(int number) const;
    int GetFromPlayer(int number) const;
    void RegisterProperty(int number, const char16string& name, unsigned flags, int fromPlayer);

private:
    QsProperties();

    struct Record {
        char16string name;
        unsigned flags = 0; // bit 1: writable
        int fromPlayer = 0;
    };
    std::vector<Record> m_records;
    QsStringMap<int> m_numbers; // lower-case keys
    static std::unique_ptr<QsProperties> s_instance;
};
