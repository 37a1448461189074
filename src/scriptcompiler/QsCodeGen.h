#pragma once

#include "scriptcompiler/QsApproximateMath.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsOptimizer.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ActionRecorder;
class QsRecorder;
class QscDebugRecorder;
class QuillscriptCompiler;

// The strings of a script that the player keeps in its constant pool.
class QsConstantPool {
public:
    void Reset();
    // Offers a string during the counting pass.
    void Add(const char16string& text, size_t outputBytes);
    bool Lookup(const char16string& text, unsigned short& index) const;
    bool IsRepeated() const { return m_repeated; }
    size_t Count() const { return m_strings.size(); }
    const char16string& At(size_t index) const { return m_strings[index]; }

private:
    std::vector<char16string> m_strings;
    QsStringMap<unsigned short> m_indices;
    size_t m_bodySize = 2;
    bool m_repeated = false;
};

// Registers of one function being generated. A DefineFunction2 frame has registers 1 to 254
// of its own; any other frame borrows the player's global registers 1 to 3 and saves them
// around its body.
struct QsStackFrame {
    QsStackFrame(int player, bool function2);

    // The register bound to the name, or -1; names ignore case below player 7.
    int Lookup(const char16string& name) const;
    void SetRegister(int number, const char16string& name, bool preset);
    char16string Key(const char16string& name) const;
    // A frame that saves the global registers it binds and returns through its common exit.
    bool SavesRegisters() const { return !useFunction2 && registerCount > 0; }

    bool useFunction2;
    bool caseSensitive;
    int firstRegister = 1;
    int lastRegister;
    int registerCount = 0; // highest bound register + 1
    QsStringMap<int> registerOf;
    std::vector<char16string> names = std::vector<char16string>(256);
    std::vector<bool> live = std::vector<bool>(256, false);
    std::vector<int> valueReturns; // jump fix-ups to the common exit
    std::vector<int> plainReturns;
};

// The code generator: walks the checked syntax tree into action records. It is also the driver
// of the compile and forwards the driver's hooks to the facade.
class QsCodeGen : public QsCompiler {
public:
    QsCodeGen(QuillscriptCompiler* facade, int actionType, int playerVersion, ActionRecorder* recorder,
              QscDebugRecorder* debugRecorder, QsActionsContainerInfo* info, unsigned long options,
              int scriptVersion);

    // Parses and, when asked and no error was found, generates into the byte sink. Answers -1
    // after errors (nothing generated), else the number of bytes written.
    int ParseStep(const unsigned short* text, bool& warnings, bool generate);
    // Generates a parsed tree into the byte sink: -1 after errors, else the bytes written.
    int GenerateAll(QsNode* tree);
    // The same for a tree parsed elsewhere, for this generator's player.
    int GeneratePackage(QsNode* tree);
    unsigned GetClipEventFlags() const { return m_clipEventFlags; }
    void SetScriptVersionForNextCompile(int version) { m_nextScriptVersion = version; }

    char16string ResolveInclude(const char16string& path, const char16string& includingFile) override;
    void ReportError(QsError* error) override;
    void ReportString(const unsigned short* text) override;
    int GetFeatureSupport(const unsigned short* feature) override;
    bool AllowEvalOnLeftSide() const override;
    using QsCompiler::ReportError;
    // The host's math definitions document; false without one.
    bool GetMathXML(char16string& xml);

private:
    enum LoopKind : int { kLoopDoWhile, kLoopWhile, kLoopFor, kLoopForIn, kLoopSwitch };
    struct LoopItem {
        LoopKind kind;
        int start;
        std::vector<int> breaks;
        std::vector<int> continues;
    };

    // Output.
    void Action(int code);
    void Byte(unsigned char value);
    void Word(uint16_t value);
    void DWord(uint32_t value);
    void PutString(const char16string& text);
    std::string Encode(const char16string& text) const;
    void GeneratePush(unsigned char type, int size);
    void PushString(const char16string& text);
    void PushNumber(double value);
    void PushRegister(int number);
    void PushUndefined();
    void PushNull();
    void PushBool(bool value);
    int InsertFixUp();
    // A forward branch kept among the pending ones until resolved; a handle, -1 while counting.
    int InsertFixUpMarker();
    void FixUpMarkerToHere(int marker);
    // Routes pending forward branches that the code since `start` pushed out of reach through
    // an intermediate jump placed before it; answers the number of repairs.
    int EnsureBranchLimit(int start, QsNode* member);
    void FixUpToHere(int position);
    void FixUpToThere(int position, int target);
    void PatchWordAt(int position, long value);
    void ShowWarning(int number);
    void GenerateError(int number);
    void CheckOverflow();
    // Completes the open action's length; the next write replaces the 0 code it leaves.
    void EndAction();

    // Structure.
    void GenerateConstantPool(QsNode* tree);
    void GenerateFunctions(QsNode* node);
    void GenerateFunction(QsNode* function, bool anonymous = false);
    void GenerateStatement(QsNode* node);
    bool ConvertMathFunction(QsNode* node);
    void StoreMathArgument(const char* name, QsNode* value);
    // Functions are hoisted and get none, except the members of a class, defined in place.
    void GenerateDebugOffset(const QsNode* node, bool classMember = false);
    void GenerateNode(QsNode* node);
    void GenerateOptimized(QsNode* node);
    void GenerateDummyReturn(QsNode* node);
    void GenerateNegatedCondition(QsNode* condition);
    void PopLoop(LoopItem& item);
    bool LeavesValue(const QsNode* node) const;

    // Values and access.
    void GenerateFetch(QsNode* node);
    void GenerateStore(QsNode* target, QsNode* value, bool discard);
    void GenerateVariableName(QsNode* node, bool path, int* property);
    void GenerateConstant(QsNode* node);
    QsNode* ConvertArrayReference(QsNode* reference, const char* separator, int* property);
    int LookupRegisterVariable(const QsNode* node) const;
    static bool IsConst(const QsNode* node);
    char16string ConstString(const QsNode* node) const;
    double ConstNumber(const QsNode* node) const;
    int ResolveFrameNum(QsNode* frame, QsNode* scene);

    // Operators, string built-ins and calls.
    void GenerateOper(QsNode* node);
    void GenerateOwnOper(QsNode* node);
    void GenerateStrictEquality(QsNode* node);
    void GenerateStringBuiltIn(QsNode* node);
    void GenerateCall(QsNode* node);
    bool GenerateInlineBytecode(QsNode* node);
    void GenerateCallFunction(QsNode* node);

    // Statements and built-in actions.
    void GenerateIf(QsNode* node);
    void GenerateWhile(QsNode* node);
    void GenerateDoWhile(QsNode* node);
    void GenerateFor(QsNode* node);
    void GenerateForIn(QsNode* node);
    void GenerateSwitch(QsNode* node);
    void GenerateWith(QsNode* node);
    void GenerateTellTarget(QsNode* node);
    void GenerateIfFrameLoaded(QsNode* node);
    void GenerateGoto(QsNode* node);
    void GenerateBuiltIn(QsNode* node);
    void GenerateGetURL(QsNode* node);
    void GenerateLoadMovie(QsNode* node);
    void GenerateUnloadMovie(QsNode* node);
    void GeneratePrint(QsNode* node);
    void GenerateDeclareVars(QsNode* node);
    void GenerateReturn(QsNode* node);
    void GenerateBreak();
    void GenerateContinue();
    void GenerateThrow(QsNode* node);
    void GenerateDelete(QsNode* node);
    void GenerateFSCommand2(QsNode* node);
    void GeneratePrefixed(const char* prefix, QsNode* value, int line);
    void GenerateTryCatch(QsNode* node);
    void GenerateCatchClauses(QsNode* catches);
    // The position where a block of a record begins, its actions starting a new record.
    int StartBlock();
    // Writes the bytes since `start` into a 16-bit size field.
    void PatchSize(int start, int placeholder);

    // Functions, their registers and event handlers.
    void GenerateOnMouseEvent(QsNode* node);
    void GenerateOnClipEvent(QsNode* node);
    void GenerateClipHandlerBody(QsNode* body, int sizePosition, bool withPoolAndFunctions);
    void AllocateRegisters(QsNode* function, QsStackFrame& frame, unsigned short& preloadFlags);
    bool CanAllocateRegisters(const QsNode* node) const;
    void ScoreLocalVariables(const QsNode* node, const QsStackFrame& frame,
                             std::vector<std::pair<char16string, long>>& scores, QsStringMap<size_t>& index,
                             int depth) const;
    void GetNonLocals(const QsNode* node, const QsStackFrame& frame, QsStringMap<bool>* locals,
                      QsStringMap<bool>& nonLocals) const;
    void RestoreRegisters(const QsStackFrame& frame);

    // Classes and interfaces; registers 1 and 2 hold the class and its prototype.
    void GenerateClass(QsNode* node);
    void GenerateClassConstructor(QsNode* node, QsNode* body);
    void GenerateClassInheritance(QsNode* node, QsNode* prototype);
    void GenerateClassMembers(QsNode* node, QsNode* body);
    void GenerateClassMemberFunction(QsNode* node, QsNode* member);
    void GenerateClassMember(int classRegister, QsNode* name, QsNode* value);
    void GenerateAddProperty(const char16string& name, bool hasGetter, bool hasSetter, bool isStatic);
    void GenerateInterface(QsNode* node);
    // Fetches _global and the dotted name of a class reference.
    void GenerateClassName(QsNode* node);
    QsNode* MakeAnonymousFunction(QsNode* params, QsNode* body, int line);
    QsNode* MakeSuperCall(int line);
    // The statements of a class file as they go into a movie: each definition guarded so that
    // an existing class stays, after the objects of its packages.
    QsNode* WrapClassDefinitions(QsNode* tree);
    QsNode* MakeOperNode(int code, QsNode* a, QsNode* b, int line);
    QsNode* MakeGlobalReference(const char16string& dotted, int line);
    QsNode* MakeGuard(QsNode* reference, QsNode* body, int line);

    QuillscriptCompiler* m_facade;
    QsApproximateMath m_math;
    ActionRecorder* m_recorder;
    QsRecorder* m_sink;
    QsOptimizer m_optimizer;
    QsConstantPool m_pool;
    std::vector<LoopItem> m_loops;
    std::vector<QsStackFrame> m_frames;
    std::vector<int> m_markers; // offset positions of pending forward branches, -1 once resolved
    char16string m_className;   // of the class being generated, for warnings
    bool m_output = true;
    bool m_tellTarget = false;
    bool m_overflowReported = false;
    int m_warningsShown = 0;
    int m_statementLine = 0;
    unsigned m_clipEventFlags = 0;
    int m_nextScriptVersion;
    int m_compileType;
    int m_compilePlayer;
};
