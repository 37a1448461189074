#pragma once

#include "model/objects/CPicObj.h"

class CDocumentPage;

// An instance of a symbol page placed on the stage: a graphic here, a button or a movie clip in
// the derived classes.
// FIXME: placing, playing modes and drawing arrive with symbol instances; an instance here only
// keeps its symbol and its place in the symbol's list of instances.
class CPicSymbol : public CPicObj {
    DECLARE_SERIAL(CPicSymbol)

public:
    // Behaviours answered by GetBehavior.
    enum { kGraphic = 0, kButton = 1, kMovieClip = 2 };

    CPicSymbol() = default;
    ~CPicSymbol() override;

    bool IsPicSymbol() const override { return true; }
    virtual int GetBehavior() const { return kGraphic; }

    // The page whose timeline is shown, or null when the symbol is missing.
    CDocumentPage* Symbol() const { return m_pSymbol; }
    // Binds the instance to a symbol page, at the head of the page's list of instances; Detach
    // takes it out of that list.
    void Attach(CDocumentPage* symbol);
    void Detach();
    // The next instance of the same symbol.
    CPicSymbol* GetNextInstance() const { return m_pNextInstance; }
    // The page whose timeline holds this instance, or null.
    CDocumentPage* RefPage() { return OwnerPage(); }

private:
    CDocumentPage* m_pSymbol = nullptr;
    CPicSymbol* m_pNextInstance = nullptr;
};

class CPicButton : public CPicSymbol {
    DECLARE_SERIAL(CPicButton)

public:
    int GetBehavior() const override { return kButton; }
};

class CPicSprite : public CPicSymbol {
    DECLARE_SERIAL(CPicSprite)

public:
    bool IsPicSprite() const override { return true; }
    int GetBehavior() const override { return kMovieClip; }
};
