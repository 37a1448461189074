#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>
#include <deque>
#include <vector>

// Node kinds of the syntax tree; the codes are stored in compiled-class archives.
enum QsNodeKind : int {
    kQsOper = 0,
    kQsNumber = 1,
    kQsGroup = 2,
    kQsString = 3,
    kQsProperty = 4,
    kQsVariable = 5,
    kQsArrayReference = 6,
    kQsSubstring = 7,
    kQsStringLength = 8,
    kQsCharToAscii = 9,
    kQsAsciiToChar = 10,
    kQsList = 11,
    kQsSetVariable = 12,
    kQsGoto = 13,
    kQsSetProperty = 14,
    kQsWhile = 15,
    kQsDoWhile = 16,
    kQsFor = 17,
    kQsForIn = 18,
    kQsToggleQuality = 19,
    kQsStopSounds = 20,
    kQsPlay = 21,
    kQsStop = 22,
    kQsIf = 23,
    kQsStartDrag = 24,
    kQsStopDrag = 25,
    kQsCloneSprite = 26,
    kQsRemoveSprite = 27,
    kQsTrace = 28,
    kQsIfFrameLoaded = 29,
    kQsTellTarget = 30,
    kQsFSCommand = 31,
    kQsOnMouseEvent = 32,
    kQsGetURL = 33,
    kQsLoadMovie = 34,
    kQsUnloadMovie = 35,
    kQsConstant = 36,
    kQsPrint = 37,
    kQsOnClipEvent = 38,
    kQsComment = 39,
    kQsDelete = 40,
    kQsFunction = 41,
    kQsReturn = 42,
    kQsCall = 43,
    kQsInclude = 44,
    kQsDeclareVars = 45,
    kQsLocalVar = 46,
    kQsCallFunction = 47,
    kQsBreak = 48,
    kQsEmpty = 49,
    kQsWith = 50,
    kQsContinue = 51,
    kQsSwitch = 52,
    kQsCase = 53,
    kQsInitClip = 54,
    kQsEndClip = 55,
    kQsTryCatch = 59,
    kQsThrow = 60,
    kQsStrict = 61,
    kQsCatch = 63,
    kQsFSCommand2 = 64,
};

// Origin word of an expression whose value is discarded (an expression statement).
constexpr int kQsOriginStatement = 3;

// One syntax tree node. The meaning of the small fields depends on the kind:
// - code: operator code (oper), property number (property, set property), goto kind, constant
//   code, event flags (handlers), access kind (array reference: '.' or '['), print bounds,
//   get-URL and load-movie method;
// - extra: key code (button handler), quote character (string), the built-in that made a
//   variable (-1 for a plain name);
// - flags: the small boolean options of actions (see the parser's builders);
// - children keep a fixed slot order per kind; a missing operand is a null slot.
class QsNode {
public:
    QsNode(QsNodeKind kind, int line) : kind(kind), line(line) {}

    QsNode* Kid(size_t index) const { return index < kids.size() ? kids[index] : nullptr; }

    QsNodeKind kind;
    int line;
    int code = 0;
    int extra = -1;
    int flags = 0;
    int origin = 0;
    int depth = 1; // height of the subtree, for the depth limit of operator chains
    double value = 0.0;
    char16string text;
    std::vector<QsNode*> kids;
};

static_assert(sizeof(QsNode) <= 128, "syntax tree nodes stay within one pool block");

// Owns every node of one parse. Releasing is a flat walk, whatever the depth of the tree.
class QsNodeStore {
public:
    QsNode* Make(QsNodeKind kind, int line);
    void Clear() { m_nodes.clear(); }
    size_t Count() const { return m_nodes.size(); }

private:
    std::deque<QsNode> m_nodes;
};
