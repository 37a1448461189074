#pragma once

class CPicObj;
class CStagePlayer;

// A document's link to its stage player. Every call changes nothing while there is no player.
class CStagePlayerManager {
public:
    // The player, or null; without the external player library none is ever created.
    CStagePlayer* GetPlayer(bool create);
    // Test hook: the player the manager talks to (not owned).
    void SetPlayer(CStagePlayer* player) { m_pPlayer = player; }

    void DeleteObject(CPicObj* obj);
    // Queues the object for rebuilding; 1 when a player took it.
    int CacheChangedObjects(CPicObj* obj, bool force);
    void CacheObjectAdded(CPicObj* obj);
    void CacheUpdateTransform(CPicObj* obj);
    void RemoveChild(CPicObj* parent, CPicObj* child);
    void SelectObject(CPicObj* obj, bool selected);
    void SetFloater(CPicObj* obj);
    void HideObject(CPicObj* obj, bool hidden);
    void MaskObject(CPicObj* mask, CPicObj* obj);
    // false raises the refresh hold, true lowers it.
    void AllowRefresh(bool allow, bool, bool);
    int GetRefreshHold() const { return m_refreshHold; }

private:
    CStagePlayer* m_pPlayer = nullptr;
    int m_refreshHold = 0;
};
