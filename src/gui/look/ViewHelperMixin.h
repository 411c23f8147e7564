#pragma once

class ApplicationController;
class Settings;

/** For components inside a window's view: reaches the application controller and its settings
    through the view above the component. Mix it into a juce::Component subclass.
*/
class ViewHelperMixin
{
public:
    virtual ~ViewHelperMixin();

    /** Null while the component is not inside a view. */
    ApplicationController* getApplicationController();

    /** The controller's settings; null while the component is not inside a view. */
    Settings* getSettings();
};
