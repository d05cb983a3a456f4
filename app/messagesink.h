// How the core speaks to whoever drives it: messages go to a sink (the GUI shows its message box,
// the command line prints to stderr, tests record them) and progress goes to an observer.
// The core never opens a window itself.
#pragma once

#include <QString>

namespace ruziv {

struct CalcResults;

// Receives the messages of an operation: the text ("|" = line break), the message-box style
// (buttons and icon, as kx::MsgBp) and the title. Returns the answer (kx::MsgAnswer values).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int message(const QString &text, int style, const QString &title);
};

// Follows a long operation. Every method has an empty default.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // A step of a calculation has been routed (1-based).
    virtual void stepDone(int step) { (void)step; }
    // Progress of a report or an export, 0–100.
    virtual void progress(int percent) { (void)percent; }
    // A new stage of a report or an export, as its status text ("流入出グラフ作成中...").
    virtual void status(const QString &text) { (void)text; }
    // Asked between steps: true stops the operation.
    virtual bool cancelRequested() { return false; }

    // The calculation: the status text of its window ("計算中..."), the graph frame before the
    // stepping, the water line of every routed step (outflow and spillway or overflow in m³/s,
    // depth in m above the base level) and the summary after a finished routing.
    virtual void calcStatus(const QString &text) { (void)text; }
    virtual void DrawSnikGraphFrame(const CalcResults &results) { (void)results; }
    virtual void DrawWaterLine(int step, double outflow, double spill, double depth)
    {
        (void)step, (void)outflow, (void)spill, (void)depth;
    }
    virtual void PrintResult(const CalcResults &results) { (void)results; }
};

// A sink that answers every message with its default button and prints nothing.
class SilentSink : public MessageSink {
public:
    int message(const QString &text, int style, const QString &title) override;
};

} // namespace ruziv
