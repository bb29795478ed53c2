// The Layers panel and the Border card on an application object.
