// One QGuiApplication for the whole test program (text metrics need it), headless.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application is created before the first test and destroyed after the last one, so every test
// shares it.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Headless only by default: a platform already chosen in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    // The arguments live in members because the application keeps referring to argc and argv for
    // as long as it exists.
    int argc_ = 1;
    char name_[20] = "test_render_symbols";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
