#pragma once

#include <glib.h>

#include <functional>
#include <map>
#include <string>

/** The simulator's control socket: a Unix stream socket that takes one command per line and
    answers each with one line ("ok ..." or "error: ..."). Served on the main loop.
*/
class ControlServer
{
public:
    using Handler = std::function<std::string (const std::string& command)>;

    explicit ControlServer (Handler handler);
    ~ControlServer();

    bool listen (const std::string& socketPath, std::string& error);

    /** The client side: sends one command and waits for its answer. */
    static bool send (const std::string& socketPath, const std::string& command, std::string& reply);

private:
    struct Connection
    {
        guint source = 0;
        std::string input;
    };

    static gboolean acceptThunk (gint fd, GIOCondition, gpointer self);
    static gboolean readThunk (gint fd, GIOCondition, gpointer self);
    bool readFrom (int fd);
    void close (int fd);

    Handler handler;
    std::string path;
    int listeningSocket = -1;
    guint listeningSource = 0;
    std::map<int, Connection> connections;

    ControlServer (const ControlServer&) = delete;
    ControlServer& operator= (const ControlServer&) = delete;
};
