#pragma once
// What the tests in a real window share: the warnings printed while they run (a window test
// fails on any), and screenshots kept as artefacts under <build>/tests/artefacts.
//
//     void initTestCase() { WindowTestSupport::CollectWarnings(); }
//     void init() { WindowTestSupport::Warnings().clear(); }
//     void cleanup() { QVERIFY2(WindowTestSupport::Warnings().isEmpty(), ...); }
//     WindowTestSupport::Keep(window, QStringLiteral("SkyvaultPage-channel-days"));
#include <QString>
#include <QStringList>

class QQuickWindow;

namespace WindowTestSupport {

// From now on, every warning but the audio backend's complaint that the machine has no sound
// server goes into Warnings(), and on to the handler that was installed before.
void CollectWarnings();
QStringList& Warnings();

// Saves the window's picture as <name>.png among the test artefacts; fails the test when it
// cannot.
void Keep(QQuickWindow* window, const QString& name);

} // namespace WindowTestSupport
