#pragma once

#include "framework/objects/CArray.h"
#include "model/objects/TransactionDescriptor.h"

// The history panel's rows: one descriptor per step shown, each with its redraw state.
class TransactionDescriptorArray : public CArray<TransactionDescriptor, const TransactionDescriptor&> {};
