#include "app/stage/CStagePlayer.h"

void CStagePlayer::AddChild(CPicObj*, CPicObj*, CPicObj*) {}
void CStagePlayer::CacheChangedObjects(CPicObj*) {}
void CStagePlayer::CacheObjectAdded(CPicObj*) {}
void CStagePlayer::UpdateTransform(CPicObj*, const MATRIX*) {}
void CStagePlayer::DeleteObject(CPicObj*) {}
void CStagePlayer::RemoveChild(CPicObj*, CPicObj*) {}
void CStagePlayer::SelectObject(CPicObj*, bool) {}
void CStagePlayer::SetFloater(CPicObj*) {}
void CStagePlayer::HideObject(CPicObj*, bool) {}
void CStagePlayer::MaskObject(CPicObj*, CPicObj*) {}
void CStagePlayer::RefreshObject(CPicObj*, int) {}
void CStagePlayer::BuildShape(CPicObj*, const SHAPE*, const MATRIX*) {}
void CStagePlayer::BuildShapeFill(CPicObj*, const SHAPE*, const MATRIX*, bool) {}
void CStagePlayer::BuildShapeStroke(CPicObj*, const SHAPE*, const MATRIX*) {}
void CStagePlayer::BuildMaskShape(CPicObj*, const SHAPE*, const MATRIX*) {}
void CStagePlayer::BuildOutlineShape(CPicObj*, const SHAPE*, const MATRIX*) {}
void CStagePlayer::ForceRefresh(bool) {}
