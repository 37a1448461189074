#include "model/library/COxaVersion.h"

#include "framework/objects/ArrayClasses.h"
#include "framework/objects/CStringZ.h"

void COxaVersion::AddSerializeString(CStringArray& list, const char* literal) {
    CStringZ text;
    text.LoadString(literal);
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i) == text)
            return;
    list.Add(text);
}
