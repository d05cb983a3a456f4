// The application object the report tests need: fonts and their metrics come from a
// QGuiApplication (on the offscreen platform in the test runs).
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QGuiApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "report_test";
            static char *argv[] = {name, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QGuiApplication *app_ = nullptr;
};

const auto *const Registered = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
