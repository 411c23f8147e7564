#pragma once

/** libjack writes its errors and notices to the terminal: a start without a JACK server alone
    prints "Cannot connect to server socket" and more, several times. Once routed, they go to
    the program's log instead: the framework's logger when one is set, and the terminal only when
    the environment variable QUENWAVE_JACK_MESSAGES is set (for whoever looks into a JACK problem).
*/
class JackMessages
{
public:
    /** Routes libjack's messages, if the library is there; again does nothing. */
    static void routeToLog();

    static constexpr const char* terminalVariable = "QUENWAVE_JACK_MESSAGES";

private:
    static void write (const char* message);
};
