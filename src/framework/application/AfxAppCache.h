#pragma once

// While at least one of these lives, answers that are costly to find (the module path) are
// computed once and then kept; when the last goes, they are forgotten.
class AfxAppCache {
public:
    AfxAppCache();
    ~AfxAppCache();
    AfxAppCache(const AfxAppCache&) = delete;
    AfxAppCache& operator=(const AfxAppCache&) = delete;

    static bool IsActive();
};
