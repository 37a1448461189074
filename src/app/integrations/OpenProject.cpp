#include "app/integrations/OpenProject.h"

bool OpenProject::DocIsMySharedAssetsDoc(const CString& path, int projectID) const {
    return projectID == m_projectID && !path.IsEmpty() && !m_sharedAssetsPath.IsEmpty() &&
           path.CompareNoCase(m_sharedAssetsPath) == 0;
}
