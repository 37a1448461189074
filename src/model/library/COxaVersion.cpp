#include "model/library/COxaVersion.h"

#include "framework/ArrayClasses.h"
#include "framework/CStringZ.h"

void COxaVersion::AddSerializeString(CStringArray& list, const char* literal) {
    CStringZ text;
    text.LoadString(literal);
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i) == text)
            return;
    list.Add(text);
}
