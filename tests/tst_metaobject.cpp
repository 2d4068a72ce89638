// The window's meta-object: the slot table that the string connections of the
// constructor rely on, casts by class name, dispatch by index, and the texts of
// tr()/trUtf8() with and without an application object.
#include "gametables.h"
#include "testsupport.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPushButton>
#include <QtTest>

namespace {

// Converted in main() before the application object exists.
struct TextsWithoutApplication
{
    // Set in main() before the QApplication is built. texts_data() hands it on as the first row's
    // takenAsMeant, so that row fails if an application object already existed when the texts were
    // converted.
    bool applicationAbsent = false;
    QString quit;
    QString duration;
};
// This is the single instance, filled in main() before qExec() runs. It has static storage so the
// values are still there when texts_data() reads them.
TextsWithoutApplication textsWithoutApplication;

// The source text for trUtf8(). texts() expects QString::fromUtf8 of these same bytes to give 12
// characters with U+00E9 at index 3, so the bytes must be UTF-8 here.
const char durationSource[] = "Durée (sec.)";

// Records what reaches the overridable slots, so that a call through the
// meta-object is seen to go through the virtual function.
class RecordingForm : public ProbeForm
{
public:
    using ProbeForm::ProbeForm;

    // Each ansNumb that reached the override, in order of arrival. After one dispatch with 7, the
    // list must be exactly {7}.
    QList<int> answers;
    int newGames = 0;

    // Only records the number and does not call form's answer(). Anything in answers therefore
    // proves the meta-object call went through the virtual function.
    void answer(int ansNumb) override { answers.append(ansNumb); }

protected:
    void startNewGame() override
    {
        // Counted before the base call, so a click that reaches the override shows up here even if
        // the game then fails to start.
        ++newGames;
        // Passes on to ProbeForm's version so the game really starts.
        // newGameButtonReachesOverride() checks acceptClicks and dealTable, and both depend on
        // this call.
        ProbeForm::startNewGame();
    }
};

} // namespace

class TestMetaObject : public QObject
{
    Q_OBJECT

private slots:
    void ownSlots_data();
    void ownSlots();
    void ownTableHoldsOnlyTheSlots();
    void classIdentity();
    void answerParameter();
    void unknownSlotIsRefused();

    void castByName();

    void invokeAnswerReachesOverride();
    void invokeLanguageChangeWithoutArguments();
    void invokeBaseSlotReachesDialog();
    void invokePastOwnTableDoesNothing();
    void newGameButtonReachesOverride();

    void texts_data();
    void texts();
};

// answer(int), wrongAnswer(), answer1() to answer24(), languageChange(), quitVardel() and
// startNewGame(): 2 + 24 + 3 = 29 methods, at local ids 0 to 28.
static const int ownMethodCount = 29;

// Each row gives a slot's normalized signature, its position counted from methodOffset(), and its
// access. For example, answer5() has local id 6 because answer(int) and wrongAnswer() take ids 0
// and 1.
void TestMetaObject::ownSlots_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("localId");
    QTest::addColumn<int>("access");

    QTest::newRow("answer(int)") << QByteArray("answer(int)") << 0 << int(QMetaMethod::Public);
    QTest::newRow("wrongAnswer()") << QByteArray("wrongAnswer()") << 1 << int(QMetaMethod::Public);
    for (int n = 1; n <= 24; ++n) {
        const QByteArray signature = "answer" + QByteArray::number(n) + "()";
        QTest::newRow(signature.constData()) << signature << n + 1 << int(QMetaMethod::Public);
    }
    // The three protected slots come after all the public ones, at 26, 27 and 28.
    QTest::newRow("languageChange()")
        << QByteArray("languageChange()") << 26 << int(QMetaMethod::Protected);
    QTest::newRow("quitVardel()") << QByteArray("quitVardel()") << 27
                                  << int(QMetaMethod::Protected);
    QTest::newRow("startNewGame()")
        << QByteArray("startNewGame()") << 28 << int(QMetaMethod::Protected);
}

void TestMetaObject::ownSlots()
{
    QFETCH(QByteArray, signature);
    QFETCH(int, localId);
    QFETCH(int, access);

    const QMetaObject& meta = form::staticMetaObject;
    // indexOfSlot() counts across the whole class chain, so the result is an absolute index. A
    // signature that is not in the table gives -1.
    const int index = meta.indexOfSlot(signature.constData());
    QVERIFY2(index >= 0, signature.constData());
    // methodOffset() is the number of methods inherited from QDialog and its bases. Subtracting it
    // gives the slot's place in form's own table.
    QCOMPARE(index - meta.methodOffset(), localId);

    const QMetaMethod method = meta.method(index);
    // This must match exactly, because the string connections in the constructor look slots up by
    // this text.
    QCOMPARE(method.methodSignature(), signature);
    QCOMPARE(method.methodType(), QMetaMethod::Slot);
    QCOMPARE(int(method.access()), access);
    QCOMPARE(method.returnType(), int(QMetaType::Void));
    // Shows that form declares the slot itself and does not inherit it.
    QCOMPARE(method.enclosingMetaObject(), &form::staticMetaObject);
}

void TestMetaObject::ownTableHoldsOnlyTheSlots()
{
    const QMetaObject& meta = form::staticMetaObject;
    // The own table holds exactly 29 methods, and the loop below requires every one to be a slot
    // returning void.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), ownMethodCount);
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        QVERIFY2(method.methodType() == QMetaMethod::Slot, method.methodSignature().constData());
        QVERIFY2(method.returnType() == QMetaType::Void, method.methodSignature().constData());
    }
    // form adds no properties, enumerators or class info of its own.
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 0);
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
    QCOMPARE(meta.classInfoCount() - meta.classInfoOffset(), 0);
}

void TestMetaObject::classIdentity()
{
    {
        // The constructor's second argument becomes objectName(), while className() stays "form".
        form window(nullptr, "otherName");
        QCOMPARE(window.objectName(), QStringLiteral("otherName"));
        QCOMPARE(window.metaObject()->className(), "form");
        QCOMPARE(window.metaObject(), &form::staticMetaObject);
    }
    // qt_metacast() and qt_metacall() fall back to QDialog's table for inherited names and
    // indexes.
    QCOMPARE(form::staticMetaObject.superClass(), &QDialog::staticMetaObject);

    // One window at a time: the card table follows the latest window, not
    // the buttons of one that is gone.
    {
        // first is destroyed before second is built, so any pointer left in buttonTable from first
        // would not equal second.card(number).
        form first;
    }
    ProbeForm second;
    // One entry for each card, keyed 1 to 24.
    QCOMPARE(buttonTable.size(), 24);
    for (int number = 1; number <= 24; ++number)
        QCOMPARE(buttonTable.value(number), second.card(number));
}

void TestMetaObject::answerParameter()
{
    const QMetaObject& meta = form::staticMetaObject;
    const QMetaMethod answer = meta.method(meta.indexOfSlot("answer(int)"));
    QCOMPARE(answer.parameterCount(), 1);
    // The parameter name is the one in the slot's declaration.
    QCOMPARE(answer.parameterNames(), QList<QByteArray>{"ansNumb"});
    QCOMPARE(answer.parameterType(0), int(QMetaType::Int));
}

void TestMetaObject::unknownSlotIsRefused()
{
    // Only answer1() to answer24() exist, so the index is -1.
    QCOMPARE(form::staticMetaObject.indexOfSlot("answer25()"), -1);

    form window;
    // Each warning that connect() prints is declared before the call. A declared warning that
    // never comes fails the test.
    QTest::ignoreMessage(QtWarningMsg, "QObject::connect: No such slot form::answer25()");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("QObject::connect:  \\(sender name:")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("QObject::connect:  \\(receiver name:")));
    // The leading 2 and 1 are the markers that SIGNAL() and SLOT() put before a signature.
    // connect() refuses the unknown slot and returns false.
    QVERIFY(!QObject::connect(window.newGame, "2clicked()", &window, "1answer25()"));
}

void TestMetaObject::castByName()
{
    form window;
    // The class name gives back the object itself, and "QDialog" gives the pointer to the QDialog
    // base. The match is case-sensitive, so "Form" gives null, and so does a null name.
    QCOMPARE(window.qt_metacast("form"), static_cast<void*>(&window));
    QCOMPARE(window.qt_metacast("QDialog"), static_cast<void*>(static_cast<QDialog*>(&window)));
    QCOMPARE(window.qt_metacast("Form"), nullptr);
    QCOMPARE(window.qt_metacast(nullptr), nullptr);
}

void TestMetaObject::invokeAnswerReachesOverride()
{
    RecordingForm window;
    int number = 7;
    // args[0] receives a return value; a void slot has none, so it stays null. args[1] points at
    // the int argument.
    void* args[] = {nullptr, &number};
    const int offset = form::staticMetaObject.methodOffset();
    // A negative result means form's own table took the call. Index offset + 0 is answer(int).
    QVERIFY(window.qt_metacall(QMetaObject::InvokeMetaMethod, offset + 0, args) < 0);
    QCOMPARE(window.answers, QList<int>{7});
}

void TestMetaObject::invokeLanguageChangeWithoutArguments()
{
    form window;
    // Both texts are changed first, so the check afterwards proves that languageChange() set them
    // again.
    window.congratsLabel->setText(QStringLiteral("changed"));
    window.setWindowTitle(QStringLiteral("changed"));
    const int offset = form::staticMetaObject.methodOffset();
    // languageChange() takes no arguments, so the argument array is null.
    QVERIFY(window.qt_metacall(QMetaObject::InvokeMetaMethod, offset + 26, nullptr) < 0);
    QCOMPARE(window.congratsLabel->text(), QStringLiteral("textLabel1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vardel-images"));
}

void TestMetaObject::invokeBaseSlotReachesDialog()
{
    RecordingForm window;
    // The result is set to Accepted first, so Rejected afterwards can only come from reject().
    window.setResult(QDialog::Accepted);
    window.show();
    // The window must be shown, so that isVisible() going false shows reject() hid it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int reject = form::staticMetaObject.indexOfSlot("reject()");
    QVERIFY(reject >= 0);
    // The index is below methodOffset(), so it belongs to an inherited table, and form's
    // qt_metacall() passes it down to QDialog's.
    QVERIFY(reject < form::staticMetaObject.methodOffset());
    QVERIFY(window.qt_metacall(QMetaObject::InvokeMetaMethod, reject, nullptr) < 0);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    // No own slot fired along the way.
    QVERIFY(window.answers.isEmpty());
}

void TestMetaObject::invokePastOwnTableDoesNothing()
{
    RecordingForm window;
    int number = 7;
    void* args[] = {nullptr, &number};
    // methodCount() is one past form's last method.
    const int past = form::staticMetaObject.methodCount();
    // Not ours: handed back, unconsumed, to a subclass's table.
    QCOMPARE(window.qt_metacall(QMetaObject::InvokeMetaMethod, past, args), 0);
    QVERIFY(window.answers.isEmpty());
}

void TestMetaObject::newGameButtonReachesOverride()
{
    RecordingForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The button is connected in the constructor by signature string, so the click is dispatched
    // through the meta-object and reaches RecordingForm's override.
    QTest::mouseClick(window.newGame, Qt::LeftButton);
    QCOMPARE(window.newGames, 1);
    // The override went on to the window's own: the game is running.
    QVERIFY(window.acceptClicks);
    // Dealing fills dealTable with one entry per image.
    QCOMPARE(int(dealTable.size()), window.imageCount);
}

void TestMetaObject::texts_data()
{
    QTest::addColumn<bool>("takenAsMeant");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QString>("duration");

    // These values were taken in main() before the QApplication existed.
    QTest::newRow("without application")
        << textsWithoutApplication.applicationAbsent << textsWithoutApplication.quit
        << textsWithoutApplication.duration;
    // These values are taken now, with the application running; the first column is true only if
    // it really exists.
    QTest::newRow("with application") << (QCoreApplication::instance() != nullptr)
                                      << form::tr("Quitter") << form::trUtf8(durationSource);
}

void TestMetaObject::texts()
{
    QFETCH(bool, takenAsMeant);
    QFETCH(QString, quit);
    QFETCH(QString, duration);

    QVERIFY(takenAsMeant);
    // Both rows must give back the source text.
    QCOMPARE(quit, QStringLiteral("Quitter"));
    QCOMPARE(duration, QString::fromUtf8(durationSource));
    // If the bytes were read as Latin-1, the two UTF-8 bytes of é would give 13 characters and a
    // different character at index 3.
    QCOMPARE(duration.size(), 12);
    QCOMPARE(duration.at(3), QChar(0x00e9));
}

// QTEST_MAIN would build the application first; the texts must also be taken
// before one exists.
int main(int argc, char** argv)
{
    // Taken before QApplication is constructed, which is why QTEST_MAIN is not used.
    textsWithoutApplication.applicationAbsent = QCoreApplication::instance() == nullptr;
    textsWithoutApplication.quit = form::tr("Quitter");
    textsWithoutApplication.duration = form::trUtf8(durationSource);

    // As under CTest, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Makes font sizing independent of the screen's reported resolution.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMetaObject test;
    // Runs the private slots in declaration order, each _data function before its test.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metaobject.moc"
