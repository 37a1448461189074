#pragma once

#include "imported/coretypes/CString.h"

// A project that documents belong to, with the one document whose library it shares.
// FIXME: project files, their file lists and version control come with the project panel.
class OpenProject {
public:
    OpenProject(int projectID, const CString& sharedAssetsPath)
        : m_projectID(projectID), m_sharedAssetsPath(sharedAssetsPath) {}

    int GetProjectID() const { return m_projectID; }
    const CString& GetSharedAssetsPath() const { return m_sharedAssetsPath; }
    // Whether the path names this project's shared-assets document; paths compare without regard to case.
    bool DocIsMySharedAssetsDoc(const CString& path, int projectID) const;

private:
    int m_projectID;
    CString m_sharedAssetsPath;
};
