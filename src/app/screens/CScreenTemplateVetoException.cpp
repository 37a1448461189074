#include "app/screens/CScreenTemplateVetoException.h"

IMPLEMENT_DYNAMIC(CScreenTemplateVetoException, CException)
