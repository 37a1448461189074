// Feeds arbitrary bytes to the script compiler as a stored syntax tree: the read must give a tree,
// nothing or a failure, never anything else, and a tree it gives must store again.
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QscArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QscArchive input;
    input.GetInput().SetData(std::vector<unsigned char>(data, data + size));
    QsNode* tree = nullptr;
    QsNode::SerializeNode(input, tree);
    // An empty tree is stored as such; a failed read must hand out nothing.
    if (tree == nullptr)
        return 0;
    if (input.HasFailed())
        std::abort();
    QscArchive output;
    output.Open(nullptr, kQscArchiveStore);
    QsNode::SerializeNode(output, tree);
    tree->Release();
    return 0;
}
