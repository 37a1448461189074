#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>

// The flat UTF-16 interface of the design-notes library; every function answers 1 for success.
struct DesignNotesFunctions {
    using Text = const unsigned short*;
    uint32_t (*OpenNotesFileW)(Text url, uint8_t create) = nullptr;
    uint32_t (*OpenNotesFileWithOpenFlagsW)(Text url, uint8_t create, uint8_t readOnly) = nullptr;
    int32_t (*CloseNotesFileW)(uint32_t notes) = nullptr;
    int32_t (*SetNoteW)(uint32_t notes, Text key, Text value) = nullptr;
    int32_t (*RemoveNoteW)(uint32_t notes, Text key) = nullptr;
    int32_t (*GetNoteLengthW)(uint32_t notes, Text key) = nullptr;
    int32_t (*GetNoteW)(uint32_t notes, Text key, unsigned short* value, uint32_t maxUnits) = nullptr;
    int32_t (*GetNotesKeyCountW)(uint32_t notes) = nullptr;
    int32_t (*GetNotesKeysW)(uint32_t notes, unsigned short** keys, uint32_t count,
                             uint32_t maxUnits) = nullptr;
    int32_t (*GetSiteRootForFileW)(Text path, unsigned short* root, uint32_t maxUnits,
                                   uint32_t* unused) = nullptr;
    int32_t (*GetVersionNumW)() = nullptr;
    int32_t (*GetVersionNameW)(unsigned short* name, uint32_t maxUnits) = nullptr;
    int32_t (*FilePathToLocalURLW)(Text path, unsigned short* url, uint32_t maxUnits) = nullptr;
    int32_t (*LocalURLToFilePathW)(Text url, unsigned short* path, uint32_t maxUnits) = nullptr;
};

// Design notes (per-file key/value notes beside web-site files) through the "VOZizor.bundle"
// library of the common configuration folder. Calls the library does not export, and every call
// without the library, report failure.
class CDesignNotesAdapter {
public:
    static const unsigned short* const ORVEX_SOURCE;
    static const unsigned short* const REPLACE_LINK_COUNT;
    static const unsigned short* const REPLACE_LINK_OLD;
    static const unsigned short* const REPLACE_LINK_NEW;

    CDesignNotesAdapter();
    // Bound to functions linked into the program rather than loaded.
    explicit CDesignNotesAdapter(const DesignNotesFunctions& functions);
    CDesignNotesAdapter(const CDesignNotesAdapter&) = delete;
    CDesignNotesAdapter& operator=(const CDesignNotesAdapter&) = delete;
    virtual ~CDesignNotesAdapter();

    bool Initialized() const { return m_bound; }

    uint32_t OpenNotesFile(const CString& localURL, bool create);
    int32_t CloseNotesFile(uint32_t notes);
    // Keys are at most 63 units; longer ones are refused.
    bool SetNote(uint32_t notes, const CString& key, const CString& value);
    bool RemoveNote(uint32_t notes, const CString& key);
    bool GetNote(uint32_t notes, const CString& key, CString& value);
    bool GetSiteRootForFile(const CString& location, CString& siteRoot);
    bool FilePathToLocalUrl(const CString& path, CString& url);
    bool LocalUrlToFilePath(const CString& url, CString& path);

    bool SetOrvexSource(uint32_t notes, const CString& location);
    bool GetOrvexSource(uint32_t notes, CString& location);
    // count is -1 unless the note holds a decimal number.
    bool GetReplaceLinkCount(uint32_t notes, int& count);
    bool RemoveReplaceLinkCount(uint32_t notes);
    bool GetReplaceLinkOld(uint32_t notes, int index, CString& link);
    bool GetReplaceLinkNew(uint32_t notes, int index, CString& link);
    bool RemoveReplaceLinkOld(uint32_t notes, int index);
    bool RemoveReplaceLinkNew(uint32_t notes, int index);

private:
    void* m_library = nullptr;
    bool m_bound = false;
    DesignNotesFunctions m_functions;
};
