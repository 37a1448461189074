#pragma once

#include "imported/kob/KOBVTabList.h"

// One table holder per imported interface the application calls; the procedure counts are those
// of the interfaces. The engines that fill them are not part of this program, so the
// initialisation procedures of the deletable holders are unset.
namespace KOB_T_NMT {

// Font engine.
struct IText;
struct ITextList;
struct ITextWithMatrixList;
struct IPostScriptEmitter;
// Graphics engine.
struct IGStatePort;
struct IColorConversionSegment;
struct ILineSegment;
struct IPrintPSResourceInfo;
struct IPrintDeviceController;
struct IEPSClient;
struct IPort;
struct IVirtualImage;
struct IVirtualImageIterator;
struct IGraphicsPort;
// Dictionaries.
struct IConstantDictionary;
struct IDictionary;

extern TDelVTabList<IText> gTextVTab;
extern TDelVTabList<ITextList> gTextListVTab;
extern TDelVTabList<ITextWithMatrixList> gTextWithMatrixListVTab;
extern TDelVTabList<IPostScriptEmitter> gPostScriptEmitterVTab;

extern TKOBVTabList<IGStatePort> gGStatePortVTab;
extern TKOBVTabList<IColorConversionSegment> gColorConversionSegmentVTab;
extern TKOBVTabList<ILineSegment> gLineSegmentVTab;
extern TKOBVTabList<IPrintPSResourceInfo> gPrintPSResourceInfoVTab;
extern TKOBVTabList<IPrintDeviceController> gPrintDeviceControllerVTab;
extern TKOBVTabList<IEPSClient> gEPSClientVTab;
extern TKOBVTabList<IPort> gPortVTab;
extern TKOBVTabList<IVirtualImage> gVirtualImageVTab;
extern TKOBVTabList<IVirtualImageIterator> gVirtualImageIteratorVTab;
extern TKOBVTabList<IGraphicsPort> gGraphicsPortVTab;

extern TDelVTabList<IConstantDictionary> gConstantDictionaryVTab;
extern TDelVTabList<IDictionary> gDictionaryVTab;

} // namespace KOB_T_NMT
