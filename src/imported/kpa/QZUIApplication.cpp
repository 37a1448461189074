#include "imported/kpa/QZUIApplication.h"

QZUI::Application* QZUI::Application::s_instance = nullptr;
