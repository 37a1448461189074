#include "imported/kob/KOBInterfaceTables.h"

namespace KOB_T_NMT {

TDelVTabList<IText> gTextVTab(22, nullptr);
TDelVTabList<ITextList> gTextListVTab(5, nullptr);
TDelVTabList<ITextWithMatrixList> gTextWithMatrixListVTab(3, nullptr);
TDelVTabList<IPostScriptEmitter> gPostScriptEmitterVTab(8, nullptr);

TKOBVTabList<IGStatePort> gGStatePortVTab(22);
TKOBVTabList<IColorConversionSegment> gColorConversionSegmentVTab(13);
TKOBVTabList<ILineSegment> gLineSegmentVTab(8);
TKOBVTabList<IPrintPSResourceInfo> gPrintPSResourceInfoVTab(11);
TKOBVTabList<IPrintDeviceController> gPrintDeviceControllerVTab(21);
TKOBVTabList<IEPSClient> gEPSClientVTab(9);
TKOBVTabList<IPort> gPortVTab(66);
TKOBVTabList<IVirtualImage> gVirtualImageVTab(4);
TKOBVTabList<IVirtualImageIterator> gVirtualImageIteratorVTab(2);
TKOBVTabList<IGraphicsPort> gGraphicsPortVTab(32);

TDelVTabList<IConstantDictionary> gConstantDictionaryVTab(3, nullptr);
TDelVTabList<IDictionary> gDictionaryVTab(1, nullptr);

} // namespace KOB_T_NMT
