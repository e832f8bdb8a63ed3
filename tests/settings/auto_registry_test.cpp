// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/auto_registry.hpp"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <stdexcept>

#include "settings/reg_ini_file.hpp"
#include "settings_fixture.hpp"

namespace quillet {
namespace {

using settings_test::FormRun;
using settings_test::Start;
using settings_test::Stored;
using settings_test::StoredKeys;
using settings_test::TestForm;
using settings_test::TestHost;

// Runs a form with an attached TAutoRegistry against store files in a temporary folder and checks
// what is saved and what comes back. Start builds the form and loads the stored values, the test
// changes the form, and Close or the end of the scope saves. Stored and StoredKeys then look at
// the file directly, or a second run on the same folder shows the restored form. Tests that need
// an unusual order construct the component by hand and call Loaded themselves. The folder is
// declared before the runs that use it, so it outlives their saves.
const QString kSection = "SOFTWARE/Quillet/Form1/";

// ASSERT_TRUE leaves this helper and not the calling test, so a failed open is reported while the
// test goes on. The bytes reach the disk when QFile is destroyed on return, before the caller
// starts a run.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// For a top-level window Qt counts the frame in pos() but not in size(), so the two checks do not
// describe one rectangle.
void ExpectGeometry(const QWidget& form, int left, int top, int width, int height) {
    EXPECT_EQ(form.pos(), QPoint(left, top));
    EXPECT_EQ(form.size(), QSize(width, height));
}

TEST(AutoRegistryTest, FirstRunTakesTheDefaultsAndWritesTheSection) {
    QTemporaryDir dir;
    FormRun run = Start(dir.path());
    // A form that loads nothing stays at (10, 20), as the design-mode test checks, so these
    // numbers show that the defaults were really applied.
    ExpectGeometry(*run.form, 192, 117, 1305, 675);
    EXPECT_EQ(run.form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(run.reg->DefaultWindowState(), wsNormal);
    run.form->ipList->setEditText("10.0.0.2");
    run.form->file->setEditText("/home/user/toestel.qlf");
    run.Close();

    // Values that begin with % belong to the component itself, the others are named after the
    // form's components. Label1, Panel1 and Quillet are absent here because the pattern in use
    // does not select them; the star test shows them.
    EXPECT_EQ(StoredKeys(dir.path(), "SOFTWARE/Quillet/Form1"),
              QStringList({"%Height", "%Left", "%State", "%StringList", "%Top", "%Width", "C_File",
                           "C_IPList", "C_Openfile"}));
    EXPECT_EQ(Stored(dir.path(), kSection + "%Left"), "192");
    EXPECT_EQ(Stored(dir.path(), kSection + "%Top"), "117");
    EXPECT_EQ(Stored(dir.path(), kSection + "%Width"), "1305");
    EXPECT_EQ(Stored(dir.path(), kSection + "%Height"), "675");
    EXPECT_EQ(Stored(dir.path(), kSection + "%State"), "0");
    EXPECT_EQ(Stored(dir.path(), kSection + "%StringList"), "");
    // A combo box is stored as index, text and items with bars between them. A typed text in a box
    // without items gives index -1, the text, and nothing after it.
    EXPECT_EQ(Stored(dir.path(), kSection + "C_IPList"), "-1|10.0.0.2");
    EXPECT_EQ(Stored(dir.path(), kSection + "C_File"), "-1|/home/user/toestel.qlf");
    // A selected component whose value is empty still gets its key, so an empty text here differs
    // from the std::nullopt of a key that was never written.
    EXPECT_EQ(Stored(dir.path(), kSection + "C_Openfile"), "");
}

TEST(AutoRegistryTest, NextRunComesBackAtTheClosedPlaceWithTheBoxTexts) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path());
        run.form->show();
        run.form->move(300, 200);
        run.form->resize(800, 600);
        run.form->ipList->addItems({"10.0.0.1", "10.0.0.2"});
        run.form->ipList->setCurrentIndex(1);
        // The window is closed first and the form destroyed later, so the save has to work on a
        // form that is already hidden.
        run.form->close();
        run.Close();
    }
    // Each pass also saves when its scope ends, so an offset of a few pixels for the window frame
    // would add up and show in the second pass.
    for (int i = 0; i < 2; ++i) {  // and again, to see that nothing drifts
        FormRun run = Start(dir.path());
        ExpectGeometry(*run.form, 300, 200, 800, 600);
        run.form->show();
        ExpectGeometry(*run.form, 300, 200, 800, 600);
        EXPECT_EQ(run.form->ipList->currentText(), "10.0.0.2");
        // Loading must replace the list and not append to it, or the count would grow with each
        // run.
        EXPECT_EQ(run.form->ipList->count(), 2);
        run.form->close();
    }
}

// The first run stores plain bounds of 800 by 600 at (300, 200). The second is maximized before it
// closes, and must store state 2 together with those same bounds, not the size of the screen.
TEST(AutoRegistryTest, ClosingMaximizedKeepsTheNormalBounds) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path());
        run.form->move(300, 200);
        run.form->resize(800, 600);
    }
    {
        FormRun run = Start(dir.path());
        run.form->show();
        run.form->setWindowState(Qt::WindowMaximized);
        run.form->close();
    }
    EXPECT_EQ(Stored(dir.path(), kSection + "%State"), "2");
    EXPECT_EQ(Stored(dir.path(), kSection + "%Left"), "300");
    EXPECT_EQ(Stored(dir.path(), kSection + "%Width"), "800");

    FormRun run = Start(dir.path());
    EXPECT_EQ(run.reg->DefaultWindowState(), wsMaximized);
    EXPECT_EQ(run.reg->DefaultLeft(), 300);
    EXPECT_EQ(run.reg->DefaultHeight(), 600);
    EXPECT_TRUE(run.form->windowState() & Qt::WindowMaximized);
    // The test has not shown this form, so it carries the maximized flag while its geometry is
    // still the normal bounds it would return to.
    ExpectGeometry(*run.form, 300, 200, 800, 600);
}

// Every stored value is judged by itself: state 7 falls back to normal and a Left that is not a
// number falls back to 192, while Top is still used. Width and Height have no stored value and
// take their defaults.
TEST(AutoRegistryTest, OddStoredStateOpensNormal) {
    QTemporaryDir dir;
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        reg.WriteString("Form1", "%State", "7");
        reg.WriteString("Form1", "%Left", "not a number");
        // The integer reader takes a leading $ as hexadecimal, so $10 becomes the 16 expected
        // below.
        reg.WriteString("Form1", "%Top", "$10");
    }
    // The writer's block has ended by now, so the run does not share the store with a second open
    // TRegIniFile.
    FormRun run = Start(dir.path());
    EXPECT_EQ(run.reg->DefaultWindowState(), wsNormal);
    EXPECT_EQ(run.form->windowState(), Qt::WindowNoState);
    ExpectGeometry(*run.form, 192, 16, 1305, 675);
}

// The stored name list leads: its names come first, in its order and spelling. Names that only the
// given list holds follow with empty values, since nothing is stored for them.
TEST(AutoRegistryTest, StoredItemNamesComeFirstAndListOnlyNamesFollow) {
    QTemporaryDir dir;
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        reg.WriteString("Form1", "%StringList", "abc,Port");
        // The value is written as "port" below but listed as "Port", and is still found, so value
        // names are compared without regard to case.
        reg.WriteString("Form1", "abc", "stored abc");
        reg.WriteString("Form1", "port", "8080");
    }
    FormRun run = Start(dir.path(), [](TAutoRegistry& reg) {
        // ABC is the stored abc in another case and is not added again, but ab must be, although
        // it is the start of abc. The second new is a duplicate, and the entries without a name or
        // without an equals sign are dropped.
        reg.SetItems({"ab=before", "ABC=before", "new=before", "new=second", "=nameless",
                      "noequals", "Port=before"});
    });
    EXPECT_EQ(run.reg->Items(),
              (std::vector<std::string>{"abc=stored abc", "Port=8080", "ab=", "new="}));
    // An item's value set after the load is the one that is saved; the "before" texts given ahead
    // of it are lost.
    run.reg->SetItemValue("new", "given later");
    run.Close();

    // The merged order is written back, so the added names will be found in the store by a later
    // run.
    EXPECT_EQ(Stored(dir.path(), kSection + "%StringList"), "abc,Port,ab,new");
    EXPECT_EQ(Stored(dir.path(), kSection + "new"), "given later");
    EXPECT_EQ(Stored(dir.path(), kSection + "ab"), "");
}

// On saving, the item handler runs for each item in list order and the general save event comes
// last. The item handlers receive the value by reference, so what they assign is what gets stored
// or loaded.
TEST(AutoRegistryTest, ItemEventsSeeAndReplaceValues) {
    QTemporaryDir dir;
    std::vector<std::string> events;
    {
        FormRun run = Start(dir.path(), [&](TAutoRegistry& reg) {
            reg.SetItems({"Port=1", "Host=2"});
            reg.SetOnLoadRegistry([&](QObject* sender) {
                EXPECT_EQ(sender, &reg);
                events.push_back("load");
            });
            reg.SetOnSaveRegistry([&](QObject* sender) {
                EXPECT_EQ(sender, &reg);
                events.push_back("save");
            });
            reg.SetSaveItemValue([&](const std::string& name, std::string& value) {
                events.push_back("save " + name + "=" + value);
                // The handler sees the 80 set further down but the store receives 8922, which
                // shows that the replacement is written and not the item's own value.
                value = name == "Port" ? "8922" : "";
            });
        });
        EXPECT_EQ(events, (std::vector<std::string>{"load"}));
        run.reg->SetItemValue("Port", "80");
        run.Close();
    }
    // Host arrives empty and not as 2, because the value given before the load was dropped when
    // the store had none for it.
    EXPECT_EQ(events, (std::vector<std::string>{"load", "save Port=80", "save Host=", "save"}));
    EXPECT_EQ(Stored(dir.path(), kSection + "Port"), "8922");
    EXPECT_EQ(Stored(dir.path(), kSection + "Host"), "");

    events.clear();
    // This run gives no items of its own: the names Port and Host come from the stored
    // %StringList. The load handler sees the stored value first and may then replace it.
    FormRun run = Start(dir.path(), [&](TAutoRegistry& reg) {
        reg.SetLoadItemValue([&](const std::string& name, std::string& value) {
            events.push_back("load " + name + "=" + value);
            if (name == "Host") value = "10.0.0.9";
        });
    });
    EXPECT_EQ(events, (std::vector<std::string>{"load Port=8922", "load Host="}));
    EXPECT_EQ(run.reg->Items(), (std::vector<std::string>{"Port=8922", "Host=10.0.0.9"}));
}

// Values are keyed by object name, so a new name finds nothing stored, and saving under it neither
// moves nor deletes the value under the old name.
TEST(AutoRegistryTest, RenamedComponentLeavesItsOldValueAndKeepsItsOwn) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path());
        run.form->file->setEditText("old.qlf");
    }
    auto form = std::make_unique<TestForm>();
    // The name must change before Start, because loading looks the component up by the name it has
    // at that moment.
    form->file->setObjectName("C_Path");
    form->file->addItem("designed.qlf");
    FormRun run = Start(dir.path(), {}, std::move(form));
    EXPECT_EQ(run.form->file->currentText(), "designed.qlf");  // nothing stored under C_Path
    run.form->file->setEditText("new.qlf");
    run.Close();
    EXPECT_EQ(Stored(dir.path(), kSection + "C_File"), "-1|old.qlf");
    // The typed text matches no chosen item, hence index -1, then the text, then the one designed
    // item.
    EXPECT_EQ(Stored(dir.path(), kSection + "C_Path"), "-1|new.qlf|designed.qlf");
}

// Saving must go by the components that still exist. A pointer remembered from the load would be
// dangling here, and writing an empty value for the deleted box would lose "kept.qlf".
TEST(AutoRegistryTest, RemovedComponentKeepsItsValueAcrossTheHook) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path());
        run.form->file->setEditText("kept.qlf");
    }
    FormRun run = Start(dir.path());
    EXPECT_EQ(run.form->file->currentText(), "kept.qlf");
    delete run.form->file;  // gone before the window closes
    // The form's own member would otherwise keep pointing at the deleted box.
    run.form->file = nullptr;
    run.form->ipList->setEditText("10.1.1.1");
    run.Close();
    EXPECT_EQ(Stored(dir.path(), kSection + "C_File"), "-1|kept.qlf");
    EXPECT_EQ(Stored(dir.path(), kSection + "C_IPList"), "-1|10.1.1.1");
}

TEST(AutoRegistryTest, AutoSaveOffWritesNothingButStillCapturesTheGeometry) {
    QTemporaryDir dir;
    int saveItemCalls = 0;
    int capturedLeft = 0;
    auto form = std::make_unique<TestForm>();
    // Start creates the component, so its address is known only inside the setup function. The
    // variable is declared out here because the destroy handler reads it when the form closes.
    TAutoRegistry* reg = nullptr;
    // The handler the component displaces runs after the capture, while the component exists.
    form->OnDestroy = [&](QObject* sender) {
        EXPECT_NE(dynamic_cast<TestForm*>(sender), nullptr);
        capturedLeft = reg->DefaultLeft();
    };
    FormRun run = Start(
        dir.path(),
        [&](TAutoRegistry& r) {
            reg = &r;
            r.SetAutoSave(false);
            r.SetItems({"Port=1"});
            r.SetSaveItemValue([&](const std::string&, std::string&) { ++saveItemCalls; });
        },
        std::move(form));
    run.form->move(333, 44);
    run.Close();
    EXPECT_EQ(capturedLeft, 333);
    EXPECT_EQ(saveItemCalls, 0);
    // With saving off the store file is not even created, and the item handler has not run, yet
    // the captured Left is already the 333 of the move.
    EXPECT_FALSE(QFile::exists(settings_test::StorePath(dir.path())));
}

// Each component puts its own handler in OnDestroy and passes the event on to the one it
// displaced. The second therefore runs first, then the first, then the handler the form had to
// begin with.
TEST(AutoRegistryTest, HooksChainLaterInstanceFirstAndBothSave) {
    QTemporaryDir dir;
    std::vector<QString> messages;
    std::vector<std::string> order;
    auto form = std::make_unique<TestForm>();
    form->OnDestroy = [&](QObject*) { order.push_back("form"); };
    auto* first = new TAutoRegistry(form.get(), &form->OnDestroy, TestHost(dir.path(), &messages));
    first->SetAppName("Quillet");
    first->SetSaveItemValue([&](const std::string&, std::string&) { order.push_back("first"); });
    first->SetItems({"a=1"});
    EXPECT_TRUE(messages.empty());
    auto* second = new TAutoRegistry(form.get(), &form->OnDestroy, TestHost(dir.path(), &messages));
    EXPECT_EQ(messages, std::vector<QString>{"You should only place 1 TAutoRegistry on a form!"});
    second->SetAppName("Second");
    // An empty form name is stored under MainForm, as the paths checked at the end show.
    second->SetFormName("");
    second->SetSaveItemValue([&](const std::string&, std::string&) { order.push_back("second"); });
    second->SetItems({"b=2"});
    // There is no Start here, so the load step is called by hand, after the properties it depends
    // on have been set.
    first->Loaded();
    second->Loaded();
    form.reset();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "form"}));
    // Values given before the load are not kept; both sections are written.
    EXPECT_EQ(Stored(dir.path(), "SOFTWARE/Quillet/Form1/a"), "");
    EXPECT_EQ(Stored(dir.path(), "SOFTWARE/Quillet/Form1/%State"), "0");
    EXPECT_EQ(Stored(dir.path(), "SOFTWARE/Second/MainForm/b"), "");
    EXPECT_EQ(Stored(dir.path(), "SOFTWARE/Second/MainForm/%State"), "0");
    // The warning belongs to placing the second component; loading and saving do not repeat it.
    EXPECT_EQ(messages.size(), 1u);
}

TEST(AutoRegistryTest, DesignModeNeitherLoadsNorSavesButStillWarns) {
    QTemporaryDir dir;
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        reg.WriteString("Form1", "%Left", "5");
    }
    std::vector<QString> messages;
    TestForm form;
    TAutoRegistryHost host = TestHost(dir.path(), &messages);
    // The flag must be set before the components are built with this host. With it on, the stored
    // Left of 5 must not move the form.
    host.Designing = true;
    auto* one = new TAutoRegistry(&form, &form.OnDestroy, host);
    auto* two = new TAutoRegistry(&form, &form.OnDestroy, host);
    one->Loaded();
    two->Loaded();
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    EXPECT_EQ(messages.size(), 1u);
    // Fired by hand while both components still exist, to show that the event saves nothing in
    // design mode: Left keeps its 5 and %State is never created.
    form.OnDestroy(&form);
    delete one;
    delete two;
    EXPECT_EQ(Stored(dir.path(), kSection + "%Left"), "5");
    EXPECT_EQ(Stored(dir.path(), kSection + "%State"), std::nullopt);
}

// The star selects components whatever their names, including classes without a value of their
// own, which are stored as empty texts.
TEST(AutoRegistryTest, StarPatternRemembersEveryNamedComponent) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path(), [](TAutoRegistry& reg) { reg.SetAutoLoadComponents("*"); });
    }
    EXPECT_EQ(StoredKeys(dir.path(), "SOFTWARE/Quillet/Form1"),
              QStringList({"%Height", "%Left", "%State", "%StringList", "%Top", "%Width", "C_File",
                           "C_IPList", "C_Openfile", "Label1", "Panel1", "Quillet"}));
    EXPECT_EQ(Stored(dir.path(), kSection + "Quillet"), "");

    {
        FormRun run = Start(dir.path(), [](TAutoRegistry& reg) { reg.SetAutoLoadComponents(""); });
    }
    // An empty pattern selects nothing, so the second run leaves the key as the first wrote it:
    // index -1, an empty text and no items.
    EXPECT_EQ(Stored(dir.path(), kSection + "C_IPList"), "-1|");
}

// The form's name and bounds are read when the component is constructed, so they have to be set
// before that line.
TEST(AutoRegistryTest, CreationTakesItsDefaultsFromTheForm) {
    TestForm form;
    form.setObjectName("MyForm");
    form.move(12, 34);
    form.resize(500, 400);
    QTemporaryDir dir;
    TAutoRegistryHost host = TestHost(dir.path());
    host.Designing = true;
    auto* reg = new TAutoRegistry(&form, &form.OnDestroy, host);
    EXPECT_EQ(reg->FormName(), "MyForm");
    EXPECT_EQ(reg->DefaultLeft(), 12);
    EXPECT_EQ(reg->DefaultTop(), 34);
    EXPECT_EQ(reg->DefaultWidth(), 500);
    EXPECT_EQ(reg->DefaultHeight(), 400);
    EXPECT_TRUE(reg->AutoSave() && reg->AutoLoad() && reg->AutoAdjust());
    EXPECT_FALSE(reg->AutoRegistryBackup());
    EXPECT_TRUE(reg->Items().empty());
    EXPECT_GT(reg->Screenwidth(), 0);
    EXPECT_GT(reg->ScreenHeight(), 0);

    // A child widget of a form is not accepted as a form itself, and neither is null; both throw
    // from the constructor.
    QLineEdit notAForm(&form);
    EXPECT_THROW(TAutoRegistry(&notAForm, &form.OnDestroy, host), std::invalid_argument);
    EXPECT_THROW(TAutoRegistry(nullptr, &form.OnDestroy, host), std::invalid_argument);
}

// Deleting the component must not leave a handler in OnDestroy that uses it. The displaced handler
// still has to run when the form goes, and exactly once.
TEST(AutoRegistryTest, ComponentGoneBeforeItsFormPassesTheEventOn) {
    QTemporaryDir dir;
    int previousCalls = 0;
    auto form = std::make_unique<TestForm>();
    form->OnDestroy = [&](QObject*) { ++previousCalls; };
    auto* reg = new TAutoRegistry(form.get(), &form->OnDestroy, TestHost(dir.path()));
    reg->Loaded();
    delete reg;
    form.reset();
    EXPECT_EQ(previousCalls, 1);
}

// OnDestroy here takes no arguments, unlike the event of TestForm, so the component must accept
// both signatures and chain to the displaced handler in either case.
TEST(AutoRegistryTest, DestroyEventWithoutSenderIsTakenOverToo) {
    struct PlainForm : QMainWindow {
        PlainForm() {
            setObjectName("Form1");
            box = new QComboBox(this);
            box->setObjectName("C_IPList");
            box->setEditable(true);
        }
        ~PlainForm() override {
            // This body runs before the QObject base deletes the children, so the combo box can
            // still be read during the save. The test is needed because calling an empty
            // std::function throws.
            if (OnDestroy) OnDestroy();
        }
        std::function<void()> OnDestroy;
        QComboBox* box = nullptr;
    };
    QTemporaryDir dir;
    std::vector<std::string> order;
    // The first pass stores a typed text, and the second, marked by the empty address, expects to
    // find it. The form is destroyed at the end of each pass, and that is when the save happens.
    for (const char* address : {"10.0.0.1", ""}) {
        auto form = std::make_unique<PlainForm>();
        form->OnDestroy = [&] { order.push_back("form"); };
        auto* reg = new TAutoRegistry(form.get(), &form->OnDestroy, TestHost(dir.path()));
        reg->SetAutoLoadComponents("C_");
        reg->SetItems({"a="});
        reg->SetSaveItemValue([&](const std::string&, std::string&) { order.push_back("hook"); });
        reg->Loaded();
        if (*address) {
            form->box->setEditText(address);
        } else {
            EXPECT_EQ(form->box->currentText(), "10.0.0.1");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "form", "hook", "form"}));
}

// The defaults are expected even though the damaged file holds a readable Left of 5: none of its
// geometry is taken over.
TEST(AutoRegistryTest, DamagedOrUnreadableStoreGivesTheDefaults) {
    QTemporaryDir damaged;
    WriteAll(settings_test::StorePath(damaged.path()),
             "[SOFTWARE]\nQuillet\\Form1\\%25Left=5\n\x01\x02\xff[\n[broken\n=\n");
    {
        FormRun run = Start(damaged.path());
        ExpectGeometry(*run.form, 192, 117, 1305, 675);
        run.form->move(50, 60);
        run.form->ipList->setEditText("10.0.0.3");
    }
    FormRun again = Start(damaged.path());  // the store is sound again after the save
    ExpectGeometry(*again.form, 50, 60, 1305, 675);
    EXPECT_EQ(again.form->ipList->currentText(), "10.0.0.3");

    QTemporaryDir unreadable;
    // A folder with the store's name cannot be opened as a file, not even by the superuser, so
    // this works where file permissions would not.
    ASSERT_TRUE(QDir(unreadable.path()).mkdir("HKEY_LOCAL_MACHINE.ini"));
    FormRun run = Start(unreadable.path());
    ExpectGeometry(*run.form, 192, 117, 1305, 675);
}

TEST(AutoRegistryTest, UnwritableStoreClosesCleanlyAndLosesNothingElse) {
    QTemporaryDir dir;
    // The machine store is a folder, so it can be neither read nor written; the file-type
    // store beside it works.
    ASSERT_TRUE(QDir(dir.path()).mkdir("HKEY_LOCAL_MACHINE.ini"));
    int previousCalls = 0;
    auto form = std::make_unique<TestForm>();
    form->OnDestroy = [&](QObject*) { ++previousCalls; };
    {
        FormRun run = Start(
            dir.path(),
            [](TAutoRegistry& reg) {
                reg.SetBindExtensions("qlf");
                reg.SetAutoRegistryBackup(true);
            },
            std::move(form));
        run.form->ipList->setEditText("10.0.0.4");
    }
    // The failed save must not stop the event from reaching the form's earlier handler.
    EXPECT_EQ(previousCalls, 1);
    EXPECT_EQ(Stored(dir.path(), ".qlf/Default", "HKEY_CLASSES_ROOT"), "Quillet");
    // Backup is switched on, but no .reg file appears when the machine store could not be written.
    EXPECT_FALSE(QFile::exists(dir.filePath("bin/Quillet.reg")));

    QTemporaryDir blocked;
    WriteAll(blocked.filePath("plain-file"), "x");
    {
        // A plain file stands where a parent folder would be needed, so the settings folder cannot
        // be created at all. The run must still open with the defaults and close, and leave that
        // file as it was.
        FormRun run = Start(blocked.filePath("plain-file/settings"));
        ExpectGeometry(*run.form, 192, 117, 1305, 675);
    }
    QFile plain(blocked.filePath("plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), "x");
}

TEST(AutoRegistryTest, ReadOnlyFolderKeepsTheStoredValues) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path());
        run.form->ipList->setEditText("10.0.0.5");
    }
    const QString store = settings_test::StorePath(dir.path());
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The folder can still be entered and its files read, but nothing can be created, renamed or
    // removed in it. The store file keeps its own mode.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        FormRun run = Start(dir.path());
        EXPECT_EQ(run.form->ipList->currentText(), "10.0.0.5");
        run.form->ipList->setEditText("10.9.9.9");
    }
    // Write permission comes back before the next assertion, which may leave the test early, so
    // that QTemporaryDir can delete its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
}  // namespace quillet
