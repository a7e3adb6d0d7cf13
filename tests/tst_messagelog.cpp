// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

// The tests' "no warnings" checks see what Qt itself reports, not only the
// program's own warnings, and every message still reaches the test log.

namespace {

// This holds each message that reaches the handler installed during a row.
QStringList passedOn;

void recordPassedOn(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedOn << message;
}

} // namespace

class MessageLogTest : public QObject
{
    Q_OBJECT

private slots:
    void warnings_data();
    void warnings();
};

void MessageLogTest::warnings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isWarning");

    // A string-form connect to a signal QObject lacks makes Qt itself warn, and that must count.
    QTest::newRow("string-form connect to no such signal")
        << "connect"
        << "QObject::connect: No such signal QObject::noSuchSignal()" << true;
    QTest::newRow("value of an inactive query")
        << "value"
        << "QSqlQuery::value: not positioned on a valid record" << true;
    QTest::newRow("the program's own warning") << "warning"
                                               << "the program's own warning" << true;
    QTest::newRow("critical") << "critical"
                              << "a critical message" << true;
    // This line is passed on but is not counted as a warning, unlike other qWarning text.
    QTest::newRow("the platform's known line")
        << "platform"
        << "This plugin does not support propagateSizeHints()" << false;
    QTest::newRow("debug") << "debug"
                           << "a debug line" << false;
}

void MessageLogTest::warnings()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(bool, isWarning);

    passedOn.clear();
    // The previous handler, QtTest's own, is kept so it can be put back once the log is gone.
    const QtMessageHandler testLog = qInstallMessageHandler(recordPassedOn);
    QList<MessageLog::Entry> warnings;
    {
        MessageLog log;
        QObject object;
        if (source == QLatin1String("connect")) {
            QObject::connect(&object, SIGNAL(noSuchSignal()), &object, SLOT(deleteLater()));
        } else if (source == QLatin1String("value")) {
            QSqlQuery query;
            query.value(0);
        } else if (source == QLatin1String("warning")) {
            qWarning("the program's own warning");
        } else if (source == QLatin1String("critical")) {
            qCritical("a critical message");
        } else if (source == QLatin1String("platform")) {
            qWarning("This plugin does not support propagateSizeHints()");
        } else {
            qDebug("a debug line");
        }
        // The warnings are read while the log still exists, before it leaves scope.
        warnings = log.warnings();
    }
    qInstallMessageHandler(testLog);

    // Each message must arrive exactly once. startsWith allows Qt to add text after the expected
    // words.
    QCOMPARE(passedOn.size(), 1);
    QVERIFY2(passedOn.first().startsWith(message), qPrintable(passedOn.first()));
    QCOMPARE(warnings.size(), isWarning ? 1 : 0);
    // A counted warning holds the same text that was passed on.
    if (isWarning)
        QCOMPARE(warnings.first().message, passedOn.first());
}

QTEST_GUILESS_MAIN(MessageLogTest)
#include "tst_messagelog.moc"
