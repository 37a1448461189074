#pragma once

#include "../../framework/TempFolder.h"
#include "app/application/CZadozuApp.h"
#include "model/document/CZadozuDoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// One application object with its settings in a private folder, and one document.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        m_app = std::make_unique<CZadozuApp>();
        m_doc = std::make_unique<CZadozuDoc>();
    }
    void TearDown() override {
        m_doc.reset();
        m_app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    TempFolder m_folder;
    std::unique_ptr<CZadozuApp> m_app;
    std::unique_ptr<CZadozuDoc> m_doc;
};
